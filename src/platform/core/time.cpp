/*
 * Defines the shared time values and their starting state, which Reset restores between runs of
 * the frame loop.
 */
#include "platform/core/time.h"

namespace engine {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::timeScale = 1;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::fixedTime = 0;
float Time::fixedDeltaTime = 0.02f;
float Time::maximumDeltaTime = 1.0f / 3.0f;
double Time::realtimeSinceStartup = 0;
int64_t Time::frameCount = 0;
bool Time::inFixedTimeStep = false;

// Repeats the initialisers above, so a starting value changed in one place must be changed in
// both.
void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0;
  timeScale = 1;
  time = unscaledTime = fixedTime = 0;
  fixedDeltaTime = 0.02f;
  maximumDeltaTime = 1.0f / 3.0f;
  realtimeSinceStartup = 0;
  frameCount = 0;
  inFixedTimeStep = false;
}

}  // namespace engine
