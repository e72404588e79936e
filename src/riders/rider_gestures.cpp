/*
 * Poses a rider's model in code, using the animator only as a clock and a state machine. Start
 * records where each part rests; after that LateUpdate reads the animator's state and passes its
 * normalized time to Wave or Hop, which build their poses from the recorded rest. AddRiderGestures
 * puts together the components this needs on one object.
 */
#include "riders/rider_gestures.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/game_object.h"
#include "riders/bike_ai.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;
// Kept in the order of RiderGestures::Index, because Start pairs names and parts by number; moving
// one without the other would pose the wrong part.
constexpr const char* kPartNames[] = {"Body",     "Head",    "LeftArm",  "RightArm", "LeftHand",
                                      "RightHand", "LeftLeg", "RightLeg", "LeftFoot", "RightFoot"};

float Smooth(float edge0, float edge1, float x) {
  // Clamped, then eased so that the slope is zero at both edges: with edges 0 and 0.2, x = 0.05
  // gives t = 0.25 and a result of about 0.16.
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Up over the first fifth of the clip, held, and down over the last fifth.
float Envelope(float t) { return Smooth(0.0f, 0.2f, t) * (1.0f - Smooth(0.8f, 1.0f, t)); }

// The rotation taking direction `from` onto direction `to`.
Quaternion FromTo(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.normalized(), b = to.normalized();
  const Vector3 axis = Vector3::Cross(a, b);
  const float sine = axis.magnitude();
  // Parallel or opposite directions leave no usable axis to divide by, so they give no turn.
  if (sine < 1e-5f) return Quaternion::identity();
  // Using sine and cosine together keeps angles beyond 90 degrees, which an arcsine alone would
  // fold back.
  const float degrees = std::atan2(sine, Vector3::Dot(a, b)) * 180.0f / kPi;
  return Quaternion::AngleAxis(degrees, axis / sine);
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> GestureAnimatorController() {
  // Built on the first call and then shared by all gesturing riders; it is const, so no rider can
  // alter it for the others.
  static const std::shared_ptr<const engine::AnimatorController> shared = [] {
    auto c = std::make_shared<engine::AnimatorController>("RiderGestures");
    c->ikPass = false;
    c->AddTrigger("Right").AddTrigger("Jump").AddTrigger("Left");
    c->AddState("Idle", 1.0f, true);
    c->AddState("Right", RiderGestures::kWaveSeconds, false);
    c->AddState("Jump", RiderGestures::kJumpSeconds, false);
    c->AddState("Left", RiderGestures::kWaveSeconds, false);
    for (const char* gesture : {"Right", "Jump", "Left"}) {
      // The transition leaves from any state, so a trigger can cut into a gesture that is still
      // playing.
      c->AddAnyStateTransition(gesture).If(gesture);
      c->AddTransition(gesture, "Idle").ExitTime(1.0f);
    }
    return c;
  }();
  return shared;
}

void AddRiderGestures(engine::GameObject& rider) {
  rider.AddComponent<engine::Animator>().SetController(GestureAnimatorController());
  rider.AddComponent<RandomAIAnim>();
  rider.AddComponent<RiderGestures>();
}

const engine::ClassInfo& RiderGestures::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<RiderGestures>("RiderGestures");
  return info;
}

void RiderGestures::Start() {
  animator_ = gameObject().GetComponent<engine::Animator>();
  for (int i = 0; i < kCount; ++i) {
    Part& p = parts_[static_cast<size_t>(i)];
    p.transform = transform().Find(kPartNames[i]);
    // A model may lack some parts: their transform stays null, and the posing code skips them.
    if (p.transform) {
      p.position = p.transform->localPosition();
      p.rotation = p.transform->localRotation();
    }
  }
}

void RiderGestures::Rest() {
  for (Part& p : parts_)
    if (p.transform) {
      p.transform->SetLocalPosition(p.position);
      p.transform->SetLocalRotation(p.rotation);
    }
}

void RiderGestures::LateUpdate() {
  if (!animator_) return;
  const std::string& state = animator_->currentState();
  const bool right = state == "Right", left = state == "Left", jump = state == "Jump";
  if (!right && !left && !jump) {
    // Rest is written once when a gesture ends, so idle frames leave the parts alone.
    if (posed_) Rest();
    posed_ = false;
    return;
  }
  // Each pose starts from rest because the gestures move different parts: if "Jump" cuts into
  // "Right", Hop would not undo the turned arm and head.
  Rest();
  posed_ = true;
  const float t = std::clamp(animator_->normalizedTime(), 0.0f, 1.0f);
  if (jump) Hop(t);
  else Wave(right, t);
}

// The arm swings about its shoulder from the grip to above the head, and the hand with it,
// rocking from side to side three times while it is up.
void RiderGestures::Wave(bool right, float t) {
  const Part& arm = parts_[right ? RightArm : LeftArm];
  const Part& hand = parts_[right ? RightHand : LeftHand];
  if (!arm.transform || !hand.transform) return;
  const float side = right ? 1.0f : -1.0f;
  const float w = Envelope(t);
  const Vector3 shoulder = arm.position;
  const Vector3 reach = hand.position - shoulder;
  const Vector3 up{side * 0.25f, 0.9f, 0.15f};
  const Quaternion raise = Quaternion::Slerp(Quaternion::identity(), FromTo(reach, up), w);
  // The sine makes three full swings over the clip and the envelope fades them at both ends. At t
  // = 0.25 the envelope is 1 and the sine -1, so the right arm rocks by -22 degrees.
  const Quaternion rock = Quaternion::AngleAxis(side * 22.0f * w * std::sin(t * 6.0f * kPi), Vector3::forward());
  // The right-hand factor applies first: the arm is raised, then rocked about the forward axis.
  const Quaternion swing = rock * raise;
  arm.transform->SetLocalRotation(swing * arm.rotation);
  // The hand is a sibling of the arm, not its child, so it has to be carried round the shoulder
  // explicitly.
  hand.transform->SetLocalPosition(shoulder + swing * reach);
  hand.transform->SetLocalRotation(swing * hand.rotation);
  if (const Part& head = parts_[Head]; head.transform)
    head.transform->SetLocalRotation(Quaternion::AngleAxis(side * 30.0f * w, Vector3::up()) * head.rotation);
}

// Every part rises and falls together, the body bent a little forward at the top.
void RiderGestures::Hop(float t) {
  // Half a sine wave leaves and meets the seat at zero: the lift is 0.15 m at t = 1/6 and peaks at
  // 0.3 m at t = 0.5.
  const float lift = kJumpHeight * std::sin(kPi * t);
  for (Part& p : parts_)
    if (p.transform) p.transform->SetLocalPosition(p.position + Vector3{0, lift, 0});
  if (const Part& body = parts_[Body]; body.transform)
    body.transform->SetLocalRotation(Quaternion::AngleAxis(12.0f * std::sin(kPi * t), Vector3::right()) * body.rotation);
}

}  // namespace game
