/*
 * Rides a bike along the points in pointsAI and, in a second component, fires random animation
 * triggers. FixedUpdate measures the distance to the current point now and then, and near it sets
 * the steering from the difference in heading. The trigger colliders do the rest: "AIPoint" moves
 * on to the next point, while "Right" and "Left" force a timed turn. The two sides meet in ind,
 * notCount and the bike's steering.
 */
#include "riders/bike_ai.h"

#include <string>

#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/bike_controller.h"

namespace game {

const engine::ClassInfo& BikeAI::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<BikeAI>("BikeAI")
                                            .Op("StopSteer", &BikeAI::StopSteer)
                                            .Field("ind", &BikeAI::ind)
                                            .Field("count", &BikeAI::count)
                                            .Field("dist", &BikeAI::dist)
                                            .Field("angle", &BikeAI::angle)
                                            .Field("notCount", &BikeAI::notCount);
  return info;
}

void BikeAI::Start() {
  bike_ = gameObject().GetComponent<engine::BikeController>();
  body_ = gameObject().GetComponent<engine::Rigidbody>();
  count = 0;
  ind = 0;
  if (bike_) bike_->throttle = 1;
}

void BikeAI::FixedUpdate() {
  const GameManager& gm = GameManager::Instance();
  if (gm.pause || gm.game_over || gm.level_completed || !bike_) return;
  // Past the last route point it rides on as it was last told.
  if (ind < 0 || ind >= static_cast<int>(pointsAI.size()) || !pointsAI[static_cast<size_t>(ind)]) return;
  const engine::Transform& point = *pointsAI[static_cast<size_t>(ind)];
  ++count;
  // Distance is measured only in these steps, and dist keeps its last value in between. While
  // notCount is set, both the measuring and the check for a stuck bike are suspended.
  if (count % kCheckEvery == 0 && !notCount) {
    count = 0;
    dist = engine::Vector3::Distance(transform().position(), point.position());
    bike_->throttle = 1;
    // A slow bike that is not kinematic is taken as stuck: its heading is turned by kStuckTurn,
    // and its local pitch and roll become 0.
    if (body_ && !body_->isKinematic && bike_->speed() < kStuckSpeed)
      transform().SetLocalRotation(engine::Quaternion::Euler(0, transform().localEulerAngles().y + kStuckTurn, 0));
  }
  if (dist >= kNear) return;
  angle = transform().localEulerAngles().y - point.localEulerAngles().y;
  engine::Debug::Log("Angle " + std::to_string(angle));
  // The headings are subtracted without wrapping, so a difference beyond 300 means they lie on
  // either side of 0. Heading 350 against 10 gives 340 and steers right; 10 against 350 gives -340
  // and steers left. A difference of 90 leaves the steering at 0.
  if (angle >= -300 && angle <= 300) {
    bike_->steering = 0;
  } else {
    bike_->throttle = 0.2f;
    // Holds dist at its near value, so the angle is checked in every active step until an
    // "AIPoint" trigger clears the flag.
    notCount = true;
    bike_->steering = angle > 0 ? 1.0f : -1.0f;
  }
}

void BikeAI::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  if (tag == "AIPoint") {
    if (bike_) bike_->steering = 0;
    notCount = false;
    // The route advances on touching the trigger, not on the measured distance, so being near a
    // point is not enough to pass it.
    ++ind;
  }
  if (tag == "Right" || tag == "Left") {
    if (bike_) bike_->steering = tag == "Right" ? 1.0f : -1.0f;
    Invoke("StopSteer", kTurnSeconds);
  }
}

void BikeAI::StopSteer() {
  if (bike_) bike_->steering = 0;
}

const engine::ClassInfo& RandomAIAnim::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<RandomAIAnim>("RandomAIAnim")
                                            .Op("PlayAnim", &RandomAIAnim::PlayAnim)
                                            .Field("pick", &RandomAIAnim::pick);
  return info;
}

// The first animation also waits kEvery seconds, as the delay and the interval are the same.
void RandomAIAnim::Start() { InvokeRepeating("PlayAnim", kEvery, kEvery); }

void RandomAIAnim::PlayAnim() {
  // The upper bound is excluded, so pick is 0, 1 or 2, and 2 falls through to "Left".
  pick = engine::Random::Range(0, 3);
  if (auto* animator = gameObject().GetComponent<engine::Animator>())
    animator->SetTrigger(pick == 0 ? "Right" : pick == 1 ? "Jump" : "Left");
}

}  // namespace game
