#include "platform/vehicles/bike_camera.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/selectable.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/touch_button.h"

namespace engine {

const ClassInfo& BikeCamera::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<BikeCamera>("BikeCamera")
                                    .Op("Throttle", &BikeCamera::Throttle)
                                    .Op("Snap", &BikeCamera::Snap)
                                    .Field("target", &BikeCamera::target)
                                    .Field("riderTarget", &BikeCamera::riderTarget)
                                    .Field("pauseButton", &BikeCamera::pauseButton)
                                    .Field("lookBackButton", &BikeCamera::lookBackButton)
                                    .Field("lookBackKey", &BikeCamera::lookBackKey)
                                    .Field("distance", &BikeCamera::distance)
                                    .Field("height", &BikeCamera::height)
                                    .Field("lookHeight", &BikeCamera::lookHeight)
                                    .Field("sharpness", &BikeCamera::sharpness)
                                    .Field("reverseView", &BikeCamera::reverseView);
  return info;
}

void BikeCamera::Start() {
  if (!target && defaultTarget) target = defaultTarget();
  if (target && !riderTarget)
    if (auto* bike = target->GetComponent<BikeController>()) riderTarget = bike->riderMount;
  Snap();
}

void BikeCamera::Throttle(float value) {
  if (target)
    if (auto* bike = target->GetComponent<BikeController>()) bike->throttle = value;
  if (pauseButton)
    if (auto* button = pauseButton->GetComponent<Selectable>()) button->interactable = value != 1.0f;
}

Vector3 BikeCamera::Desired(Vector3& lookAt) const {
  const Transform& t = target->transform();
  Vector3 heading = t.forward();
  heading.y = 0;
  heading = heading.sqrMagnitude() > 1e-6f ? heading.normalized() : Vector3::forward();
  if (reverseView) heading = heading * -1.0f;
  Vector3 base = t.position();
  lookAt = (riderTarget ? riderTarget->transform().position() : base) + Vector3{0, lookHeight, 0};
  // Looking back it stands ahead of the bike and looks past the rider down the road behind,
  // not down at the rider's head.
  if (reverseView) lookAt = base + heading * distance + Vector3{0, lookHeight, 0};
  return base - heading * distance + Vector3{0, height, 0};
}

void BikeCamera::Snap() {
  if (!target) return;
  Vector3 look;
  transform().SetPosition(Desired(look));
  transform().LookAt(look);
  placed_ = true;
}

void BikeCamera::LateUpdate() {
  bool back = Input::GetKey(lookBackKey);
  if (lookBackButton)
    if (auto* b = lookBackButton->GetComponent<TouchButton>()) back = back || b->pressed();
  bool turned = back != reverseView;
  reverseView = back;
  if (!target) return;
  if (!placed_ || turned) return Snap();  // a look back is a cut, not a swing round
  Vector3 look;
  Vector3 want = Desired(look);
  // Catching up at `sharpness` trails a moving bike by its speed over the sharpness: aim
  // that much further on, so the bike stays as far away (and as big) at any speed.
  if (const auto* body = target->GetComponent<Rigidbody>(); body && sharpness > 0) {
    Vector3 v = body->velocity();
    v.y = 0;
    want = want + v * (1.0f / sharpness);
  }
  float k = 1 - std::exp(-sharpness * Time::unscaledDeltaTime);
  transform().SetPosition(Vector3::LerpUnclamped(transform().position(), want, k));
  transform().LookAt(look);
}

}  // namespace engine
