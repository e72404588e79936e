/*
 * Turns a camera round the spot where its car stood at the start, or keeps a camera facing a bike.
 * `car` has to be set before Start runs, because the centre and the first aim are taken there
 * once; Update then rotates about that stored point.
 */
#include "cameras/orbit_cameras.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace game {

const engine::ClassInfo& camerascript::StaticClass() {
  // A pointer to an inherited member has the base class's type, so it is cast to this class for
  // the registration.
  static const engine::ClassInfo info = engine::ClassInfo::Of<camerascript>("camerascript")
                                            .Field("car", static_cast<engine::GameObject* camerascript::*>(&OrbitCamera::car))
                                            .Field("point", static_cast<engine::Vector3 camerascript::*>(&OrbitCamera::point));
  return info;
}

const engine::ClassInfo& camerascript3::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<camerascript3>("camerascript3")
                                            .Field("car", static_cast<engine::GameObject* camerascript3::*>(&OrbitCamera::car))
                                            .Field("point", static_cast<engine::Vector3 camerascript3::*>(&OrbitCamera::point));
  return info;
}

const engine::ClassInfo& camscr::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<camscr>("camscr").Field("bike", &camscr::bike);
  return info;
}

void OrbitCamera::Start() {
  if (!car) return;
  point = car->transform().position();
  transform().LookAt(point);
}

void OrbitCamera::Update() {
  if (!car) return;
  // Scaling by the frame time keeps the rate steady: a 0.02 s frame turns 1.2 degrees.
  transform().RotateAround(point, axis_, kDegreesPerSecond * engine::Time::deltaTime);
}

void camscr::Update() {
  if (bike) transform().LookAt(bike->transform().position());
}

}  // namespace game
