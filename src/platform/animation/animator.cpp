/*
 * Plays a controller's states by name and works out the IK goals of four limbs. Setters write into
 * params_ by name, Advance moves stateTime_ on and fires the events it passed, and TryTransitions
 * then reads the parameters through pointers cached in looks_. Those pointers reach into params_,
 * so whatever rebuilds params_ must set looksDue_, as ResetToDefaults does. A change of state goes
 * through Enter, whose enterCount_ tells FireEvents that a handler moved the state on. Without a
 * controller, parameter writes and state jumps are refused with a warning and Advance does
 * nothing.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/animation/animation_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

namespace {
constexpr int kMaxLoopsPerStep = 64;  // a long frame on a short looping clip fires at most this many cycles
// A floor under the clip length, so that dividing by it works for a state of zero length.
float Length(const AnimatorState& s) { return s.length > 1e-4f ? s.length : 1e-4f; }
// A value outside the enum is clamped to 0..3, which keeps it within goals_ and bones_.
size_t Index(AvatarIKGoal g) { return static_cast<size_t>(Mathf::Clamp(static_cast<int>(g), 0, 3)); }

const char* TypeName(AnimatorControllerParameterType t) {
  switch (t) {
    case AnimatorControllerParameterType::Float: return "Float";
    case AnimatorControllerParameterType::Int: return "Int";
    case AnimatorControllerParameterType::Bool: return "Bool";
    case AnimatorControllerParameterType::Trigger: return "Trigger";
  }
  return "?";
}
}  // namespace

const ClassInfo& Animator::StaticClass() {
  static const ClassInfo info = std::move(
      ClassInfo::Of<Animator>("Animator")
          .Op("SetTrigger", &Animator::SetTrigger)
          .Op("ResetTrigger", &Animator::ResetTrigger)
          .Op("Play", &Animator::PlayOp)
          .Field("speed", &Animator::speed)
          .Field("updateMode", &Animator::updateMode)
          .Field("applyIKToBones", &Animator::applyIKToBones)
          .Property("controller",
                    [](const Animator& a) { return a.controller_ ? a.controller_->name() : std::string("null"); })
          .Property("currentState", [](const Animator& a) { return a.current_; })
          .Property("normalizedTime", [](const Animator& a) { return FormatFloat(a.normalizedTime()); }));
  return info;
}

// The key, not the text, decides what counts as a repeat. Keys are forgotten when a controller is
// set, so the same problem can be reported again for the new one.
void Animator::Warn(const std::string& key, const std::string& text) const {
  if (!warned_.insert(key).second) return;
  std::string where = gameObject().destroyed() ? gameObject().name() : World::current().PathOf(gameObject());
  Debug::LogWarning("Animator on '" + where + "': " + text);
}

// Problems found by Validate are logged but do not reject the controller: it still runs, with only
// its unusable transitions left out. broken_ holds addresses of transitions inside the controller,
// so it is emptied before the new one is examined. A null controller leaves no parameters and no
// state.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  broken_.clear();
  warned_.clear();
  looksDue_ = true;
  if (controller_) {
    std::string where = World::current().PathOf(gameObject());
    for (const std::string& problem : controller_->Validate())
      Debug::LogError("Animator controller '" + controller_->name() + "' on '" + where + "': " + problem);
    for (const auto& t : controller_->transitions())
      if (!Usable(t)) broken_.insert(&t);
  }
  ResetToDefaults();
}

// Needs controller_ to be set. A transition is unusable if it names an unknown state or parameter,
// or tests a parameter in a mode its type does not support, such as Equals on a Float.
bool Animator::Usable(const AnimatorTransition& t) const {
  if (!t.from.empty() && !controller_->FindState(t.from)) return false;
  if (!controller_->FindState(t.to)) return false;
  // With nothing to wait for, the transition would be taken on the first frame it was looked at.
  // An exit time counts as something to wait for only with a named from state, because any-state
  // transitions are taken without checking it.
  if (t.conditions.empty() && (!t.hasExitTime || t.from.empty())) return false;
  for (const auto& c : t.conditions) {
    const auto* p = controller_->FindParameter(c.parameter);
    if (!p) return false;
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    bool ok = (c.mode == M::If && (p->type == T::Bool || p->type == T::Trigger)) || (c.mode == M::IfNot && p->type == T::Bool) ||
              ((c.mode == M::Greater || c.mode == M::Less) && (p->type == T::Float || p->type == T::Int)) ||
              ((c.mode == M::Equals || c.mode == M::NotEqual) && p->type == T::Int);
    if (!ok) return false;
  }
  return true;
}

// Clearing params_ leaves the pointers in looks_ dangling, so looksDue_ must be set here, before
// the next TryTransitions reads them.
void Animator::ResetToDefaults() {
  params_.clear();
  looksDue_ = true;
  current_.clear();
  previous_.clear();
  stateTime_ = 0;
  fadeDuration_ = fadeElapsed_ = 0;
  fresh_ = false;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    // The first declaration of a repeated name wins; later ones are dropped.
    if (ParamNamed(p.name)) continue;
    params_.push_back({p.name, Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool}});
  }
  const std::string& d = controller_->defaultState();
  // With no valid default state current_ stays empty, and Advance does nothing until Play or
  // CrossFade enters one.
  if (!d.empty() && controller_->FindState(d)) Enter(d, 0, 0);
  previous_.clear();
}

// The setters' lookup. The no-controller key holds no parameter name, so only the first parameter
// ignored for that reason is reported, while missing names and wrong types are reported name by
// name.
Animator::Param* Animator::FindParam(const std::string& name, AnimatorControllerParameterType want, bool warn) {
  if (!controller_) {
    if (warn) Warn("no-controller", "no controller is set; parameter '" + name + "' ignored");
    return nullptr;
  }
  Param* found = ParamNamed(name);
  if (!found) {
    if (warn) Warn("missing:" + name, "parameter '" + name + "' does not exist");
    return nullptr;
  }
  if (found->type != want) {
    if (warn)
      Warn("type:" + name, std::string("parameter '") + name + "' is a " + TypeName(found->type) + ", not a " + TypeName(want));
    return nullptr;
  }
  return found;
}

// The getters' lookup: a missing name or a wrong type gives null without a warning.
const Animator::Param* Animator::FindParam(const std::string& name, AnimatorControllerParameterType want) const {
  const Param* found = ParamNamed(name);
  if (!found || found->type != want) return nullptr;
  return found;
}

// A trigger is a flag, not a count: setting it twice before a transition uses it still allows only
// one use.
void Animator::SetTrigger(const std::string& n) {
  if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(const std::string& n) {
  if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger, true)) p->b = false;
}
bool Animator::GetTrigger(const std::string& n) const {
  const Param* p = FindParam(n, AnimatorControllerParameterType::Trigger);
  return p && p->b;
}
void Animator::SetBool(const std::string& n, bool v) {
  if (Param* p = FindParam(n, AnimatorControllerParameterType::Bool, true)) p->b = v;
}
bool Animator::GetBool(const std::string& n) const {
  const Param* p = FindParam(n, AnimatorControllerParameterType::Bool);
  // A trigger can be read as a bool too, true while it waits.
  if (!p) p = FindParam(n, AnimatorControllerParameterType::Trigger);
  return p && p->b;
}
void Animator::SetFloat(const std::string& n, float v) {
  if (Param* p = FindParam(n, AnimatorControllerParameterType::Float, true)) p->f = v;
}
float Animator::GetFloat(const std::string& n) const {
  const Param* p = FindParam(n, AnimatorControllerParameterType::Float);
  return p ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& n, int v) {
  if (Param* p = FindParam(n, AnimatorControllerParameterType::Int, true)) p->i = v;
}
int Animator::GetInteger(const std::string& n) const {
  const Param* p = FindParam(n, AnimatorControllerParameterType::Int);
  return p ? p->i : 0;
}
bool Animator::HasParameter(const std::string& n) const { return ParamNamed(n) != nullptr; }

// The cast only takes off the const that as_const put on for the shared search.
Animator::Param* Animator::ParamNamed(const std::string& name) {
  return const_cast<Param*>(std::as_const(*this).ParamNamed(name));
}

const Animator::Param* Animator::ParamNamed(const std::string& name) const {
  for (const NamedParam& p : params_)
    if (p.name == name) return &p.param;
  return nullptr;
}

bool Animator::HasState(const std::string& s) const { return controller_ && controller_->FindState(s); }

// A fade of 0 makes Enter drop the previous state, so the jump shows no blend.
void Animator::Play(const std::string& state, int layer, float normalizedTime) { CrossFade(state, 0, layer, normalizedTime); }

void Animator::CrossFade(const std::string& state, float duration, int layer, float normalizedTime) {
  // Layer 0 and the negative ones, including the default -1, all mean the base layer.
  if (layer > 0) {
    Warn("layer:" + std::to_string(layer), "layer " + std::to_string(layer) + " does not exist (only the base layer)");
    return;
  }
  if (!HasState(state)) {
    Warn("state:" + state, "state '" + state + "' could not be found");
    return;
  }
  // A NaN or infinite start would stay in stateTime_ for good, since each step only adds to it.
  Enter(state, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, duration);
}

// The state must exist in controller_, because s is used unchecked; callers test this first, for
// transitions by way of broken_. Entering at 0.5 in a state of 2 s sets stateTime_ to 1 s. An
// empty previous_ means that no fade is running.
void Animator::Enter(const std::string& state, float normalizedTime, float fade) {
  const AnimatorState* s = controller_->FindState(state);
  previous_ = current_;
  fadeDuration_ = fade > 0 ? fade : 0;
  fadeElapsed_ = 0;
  if (fadeDuration_ == 0) previous_.clear();
  current_ = state;
  stateTime_ = static_cast<double>(normalizedTime) * Length(*s);
  fresh_ = true;
  // Counts re-entering the same state as well, which comparing state names would miss.
  ++enterCount_;
}

float Animator::normalizedTime() const {
  if (!controller_ || current_.empty()) return 0;
  const AnimatorState* s = controller_->FindState(current_);
  return s ? static_cast<float>(stateTime_ / Length(*s)) : 0.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  // Stricter than CrossFade: layer -1 gives an empty info here.
  if (layer != 0 || !controller_) return info;
  const AnimatorState* s = controller_->FindState(current_);
  if (!s) return info;
  info.name = s->name;
  info.tag = s->tag;
  info.length = s->length;
  info.speed = s->speed;
  info.loop = s->loop;
  info.normalizedTime = static_cast<float>(stateTime_ / Length(*s));
  return info;
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && !previous_.empty() && fadeElapsed_ < fadeDuration_; }

float Animator::transitionProgress() const {
  // No fade reads as a finished one, fully in the current state.
  if (previous_.empty() || fadeDuration_ <= 0) return 1.0f;
  return Mathf::Clamp01(fadeElapsed_ / fadeDuration_);
}

// Calls the event's operation on the components that have it. The list is copied first because a
// handler may add or remove components while it is walked, and one destroyed by an earlier handler
// is passed over.
void Animator::Dispatch(const AnimatorState& s, const AnimationEventInfo& e) {
  std::vector<Component*> comps;
  for (const auto& c : gameObject().components()) comps.push_back(c.get());
  bool received = false;
  for (Component* c : comps) {
    if (c->destroyed() || !c->HasOperation(e.functionName)) continue;
    received = true;
    c->CallOperation(e.functionName, e.argument);
  }
  if (!received)
    Warn("event:" + s.name + ":" + e.functionName,
         "animation event '" + e.functionName + "' of state '" + s.name + "' has no receiver on this object");
}

// Fires the events after from and up to and including to, in time order, so an event exactly on a
// frame boundary fires in one step and not in both. Returns false once a handler has entered a
// state or has destroyed or disabled this animator; the remaining events are then dropped and
// Advance stops.
bool Animator::FireEvents(const AnimatorState& s, double from, double to) {
  if (s.events.empty() || !(to > from)) return true;
  std::vector<const AnimationEventInfo*> events;
  for (const auto& e : s.events) events.push_back(&e);
  // A stable sort keeps events with equal times in their listed order.
  std::stable_sort(events.begin(), events.end(), [](auto* a, auto* b) { return a->time < b->time; });
  uint64_t mark = enterCount_;
  auto stillHere = [&] { return enterCount_ == mark && !destroyed() && isActiveAndEnabled(); };
  double len = Length(s);
  if (!s.loop) {
    for (const auto* e : events) {
      // An event placed past the end still fires, at the end: 1.2 s in a clip of 1 s becomes 1.0
      // s.
      double t = std::clamp(static_cast<double>(e->time), 0.0, len);
      if (from < t && t <= to) {
        Dispatch(s, *e);
        if (!stillHere()) return false;
      }
    }
    return true;
  }
  // Walks the loops the step touched. With a clip of 1 s, from 0.9 and to 2.3, k runs 0 to 2; an
  // event at 0.5 falls at 0.5, 1.5 and 2.5, and only 1.5 lies in the step.
  long first = static_cast<long>(std::floor(std::max(0.0, from) / len));
  long last = static_cast<long>(std::floor(to / len));
  // After a very long step the oldest loops are given up and the latest kept.
  first = std::max(first, last - kMaxLoopsPerStep);
  for (long k = first; k <= last; ++k)
    for (const auto* e : events) {
      double t = static_cast<double>(k) * len + std::clamp(static_cast<double>(e->time), 0.0, len);
      if (from < t && t <= to) {
        Dispatch(s, *e);
        if (!stillHere()) return false;
      }
    }
  return true;
}

// Keeps params in step with the transition's conditions, entry for entry, which ConditionsHold
// relies on when it uses one index for both. Entries are reused so that their vectors keep their
// memory.
void Animator::PrepareLooks() {
  const auto& transitions = controller_->transitions();
  looks_.resize(transitions.size());
  for (size_t k = 0; k < transitions.size(); ++k) {
    const AnimatorTransition& t = transitions[k];
    TransitionLook& look = looks_[k];
    look.transition = &t;
    look.broken = broken_.count(&t) != 0;
    look.params.clear();
    for (const auto& c : t.conditions) {
      look.params.push_back(ParamNamed(c.parameter));
    }
  }
  looksDue_ = false;
}

// All conditions must hold. An empty list holds as well, which leaves a transition without
// conditions to its exit time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t, const TransitionLook& look) const {
  for (size_t k = 0; k < t.conditions.size(); ++k) {
    const AnimatorCondition& c = t.conditions[k];
    if (!look.params[k]) return false;
    const Param& p = *look.params[k];
    using M = AnimatorConditionMode;
    bool isInt = p.type == AnimatorControllerParameterType::Int;
    float v = isInt ? static_cast<float>(p.i) : p.f;
    bool ok = false;
    switch (c.mode) {
      case M::If: ok = p.b; break;
      case M::IfNot: ok = !p.b; break;
      case M::Greater: ok = v > c.threshold; break;
      case M::Less: ok = v < c.threshold; break;
      // The threshold is a float, so it is rounded to the nearest whole number: 2.9999 matches 3,
      // where truncation would give 2.
      case M::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
      case M::NotEqual: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Works in normalised time, where 1 is one pass through the clip, and takes the same step bounds
// as FireEvents.
bool Animator::ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, double from, double to) const {
  double len = Length(s);
  double nFrom = from / len, nTo = to / len;
  // Here the exit time is a mark that stays reached, so a condition that comes true later can
  // still use it. For a looping state, 2.5 means halfway through the third loop.
  if (!s.loop || t.exitTime >= 1.0f) return nTo >= t.exitTime;
  // A looping state leaves at that point of whichever loop it is in.
  double k = std::floor(nTo - t.exitTime);
  // With exitTime 0.75, a step from 1.6 to 1.8 gives k = 1 and the point 1.75, which lies in the
  // step. The next step, 1.8 to 1.95, finds the same point behind it and has to wait for 2.75.
  // Before the first 0.75, k is -1.
  return k >= 0 && k + t.exitTime > nFrom;
}

// Called only for the transition being taken, so a trigger tested by one that was passed over
// keeps waiting.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions) {
    Param* p = ParamNamed(c.parameter);
    if (p && p->type == AnimatorControllerParameterType::Trigger) p->b = false;
  }
}

// Tries the any-state transitions, those with an empty from, before the current state's own.
// Within each group the controller's order decides, and the first that qualifies is taken.
bool Animator::TryTransitions(const AnimatorState* s, double from, double to) {
  auto take = [&](const AnimatorTransition& t) {
    ConsumeTriggers(t);
    Enter(t.to, 0, t.duration);
    return true;
  };
  // A transition added to the controller since, or one whose conditions grew, is looked at afresh.
  bool due = looksDue_ || looks_.size() != controller_->transitions().size();
  // Must not run when a refresh is already due: after a change of controller or in the number of
  // transitions, the stored transition pointers may no longer be valid.
  for (size_t k = 0; !due && k < looks_.size(); ++k) due = looks_[k].params.size() != looks_[k].transition->conditions.size();
  if (due) PrepareLooks();
  for (const TransitionLook& look : looks_) {
    const AnimatorTransition& t = *look.transition;
    if (!t.from.empty() || look.broken) continue;
    // Without this a bool that stays true would restart its state every frame.
    if (t.to == current_ && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t, look)) return take(t);
  }
  if (!s) return false;
  for (const TransitionLook& look : looks_) {
    const AnimatorTransition& t = *look.transition;
    if (t.from != current_ || look.broken) continue;
    if (!ConditionsHold(t, look)) continue;
    if (t.hasExitTime && !ExitTimeReached(t, *s, from, to)) continue;
    return take(t);
  }
  return false;
}

// Takes dt in seconds. Time moves first, then the fade, then events, then transitions, so an event
// at the exit point fires before the state is left.
void Animator::Advance(float dt) {
  if (!controller_ || current_.empty()) return;
  const AnimatorState* s = controller_->FindState(current_);
  if (!s) return;
  // Negative speeds count as 0, so stateTime_ does not run backwards. Transitions are still tried
  // at a standstill.
  float rate = std::max(0.0f, speed) * std::max(0.0f, s->speed);
  if (speed < 0 || s->speed < 0) Warn("negative-speed", "negative speeds play as a standstill");
  double from = stateTime_;
  if (fresh_) from -= 1e-9;  // events at the very point the state was entered fire now
  fresh_ = false;
  double to = stateTime_ + static_cast<double>(std::max(0.0f, dt)) * rate;
  stateTime_ = to;
  if (!previous_.empty()) {
    // The fade runs on plain dt, untouched by either speed, so it finishes even while the state
    // stands still.
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeDuration_) previous_.clear();
  }
  if (!FireEvents(*s, from, to)) return;  // an event moved the state on or switched us off
  TryTransitions(s, from, to);
}

void Animator::SetIKPosition(AvatarIKGoal g, const Vector3& p) { goals_[Index(g)].position = p; }
void Animator::SetIKRotation(AvatarIKGoal g, const Quaternion& q) { goals_[Index(g)].rotation = q.normalized(); }
void Animator::SetIKPositionWeight(AvatarIKGoal g, float w) { goals_[Index(g)].positionWeight = Mathf::Clamp01(w); }
void Animator::SetIKRotationWeight(AvatarIKGoal g, float w) { goals_[Index(g)].rotationWeight = Mathf::Clamp01(w); }
Vector3 Animator::GetIKPosition(AvatarIKGoal g) const { return goals_[Index(g)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal g) const { return goals_[Index(g)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal g) const { return goals_[Index(g)].positionWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal g) const { return goals_[Index(g)].rotationWeight; }
const IKGoalState& Animator::ikGoal(AvatarIKGoal g) const { return goals_[Index(g)]; }

// Takes the rest pose once, at this moment, so the bone should be in its unpulled pose when bound.
// Null unbinds the goal.
void Animator::BindGoalBone(AvatarIKGoal g, Transform* bone) {
  Bone& b = bones_[Index(g)];
  b.transform = bone;
  if (bone) {
    b.restLocalPosition = bone->localPosition();
    b.restLocalRotation = bone->localRotation();
  }
}

Transform* Animator::goalBone(AvatarIKGoal g) const { return bones_[Index(g)].transform; }

// Resets the bones, lets the components set goals, then solves. The hooks therefore see bones at
// rest, and the goals they set take effect in the same pass.
void Animator::RunIKPass() {
  // An animator with no controller still runs the pass.
  if (controller_ && !controller_->ikPass) return;
  // Bones start from their animated pose, so a pull never builds on last frame's.
  for (Bone& b : bones_)
    if (b.transform && !b.transform->gameObject().destroyed()) {
      b.transform->SetLocalPosition(b.restLocalPosition);
      b.transform->SetLocalRotation(b.restLocalRotation);
    }
  std::vector<Component*> comps = std::move(ikReceivers_);
  comps.clear();
  for (const auto& c : gameObject().components()) comps.push_back(c.get());
  for (Component* c : comps)
    if (!c->destroyed() && c->isActiveAndEnabled()) c->OnAnimatorIK(0);
  ikReceivers_ = std::move(comps);
  for (size_t i = 0; i < goals_.size(); ++i) {
    IKGoalState& g = goals_[i];
    Bone& b = bones_[i];
    bool bone = b.transform && !b.transform->gameObject().destroyed();
    // A goal without a live bone is blended from the animator's own position and rotation.
    Vector3 basePos = bone ? b.transform->position() : transform().position();
    Quaternion baseRot = bone ? b.transform->rotation() : transform().rotation();
    // The weight is the share of the way to the goal: from x = 0 to a goal at 4, a weight of 0.25
    // gives 1. The result is stored even when no bone is moved, for ikGoal to report.
    g.solvedPosition = Vector3::LerpUnclamped(basePos, g.position, g.positionWeight);
    g.solvedRotation = Quaternion::Slerp(baseRot, g.rotation, g.rotationWeight);
    if (bone && applyIKToBones) {
      if (g.positionWeight > 0) b.transform->SetPosition(g.solvedPosition);
      if (g.rotationWeight > 0) b.transform->SetRotation(g.solvedRotation);
    }
  }
}

void Animator::Awake() {
  // A state already entered is kept, along with parameters set before Awake.
  if (controller_ && current_.empty()) ResetToDefaults();
}

// The reset is put off until here, so the last state and parameters can still be read while the
// object is inactive. Add ignores an animator already listed.
void Animator::OnEnable() {
  if (resetOnEnable_) {
    resetOnEnable_ = false;
    ResetToDefaults();
  }
  AnimationSystem::Instance().Add(this);
}

void Animator::OnDisable() {
  if (auto* s = World::current().FindService<AnimationSystem>()) s->Remove(this);
  // Switched off with its object: it starts afresh when the object comes back.
  if (!gameObject().activeInHierarchy()) resetOnEnable_ = true;
}

}  // namespace engine
