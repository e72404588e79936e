#pragma once
// Engine sounds made from the engine's own make-up rather than recordings: each firing of a
// cylinder is a short burst ringing at the exhaust's resonance, and the bursts fall where the
// crank puts them (evenly for an inline four, unevenly for a V-twin). One loop holds a whole
// number of four-stroke cycles at `kToneRpm`, so it repeats without a seam and a source
// playing it at pitch rpm / kToneRpm sounds the engine at that speed.
//
// Two loops per engine: on the overrun (throttle shut: softer, darker) and under load (full
// throttle: louder, brighter, with intake roar); the bike's sound blends them by throttle.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

struct EngineCharacter {
  // Names the character: the clips are "EngineTone:<name>:load" and ":overrun", made once.
  std::string name = "engine";
  int cylinders = 4;
  // Crank degrees between firings over the 720° cycle; empty: evenly spaced.
  // A 90° V-twin fires at 0° and 270°: {270, 450}.
  std::vector<float> firingGaps;
  float resonanceHz = 320;   // where each burst rings: low and deep for a cruiser, high for a four
  float roughness = 0.15f;   // 0..1: how unequal the firings are, cycle to cycle and cylinder to cylinder
  float rumble = 0.3f;       // 0..1: weight of the crank-rate thump under the bursts
  uint32_t seed = 1;
};

// Revolutions a tone loop is made at; sources play it at pitch rpm / kToneRpm.
constexpr float kToneRpm = 3500;

// The loop of that engine, made once per process and shared.
AudioClipPtr EngineToneClip(const EngineCharacter& engine, bool underLoad);
// The firing rate (Hz) of an engine at `rpm`: cylinders × rpm / 120 for a four-stroke.
float FiringHz(const EngineCharacter& engine, float rpm);

}  // namespace engine
