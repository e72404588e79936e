/*
 * Builds the description of a state machine, then checks it. Calls on the controller append
 * parameters, states and transitions; a new state or transition is handed back by reference, so
 * its own chained setters can fill in events, conditions and timing. Names are not checked while
 * building, so a transition may be added before the states it joins. Validate walks the finished
 * lists and reports problems as text, using the same first-match name lookups that other code can
 * call.
 */
#include "platform/animation/animator_controller.h"

#include <set>

namespace engine {

AnimatorState& AnimatorState::AddEvent(float t, std::string fn, Value arg) {
  events.push_back({t, std::move(fn), std::move(arg)});
  return *this;
}

// Takes the length as it is now: with length 0.6 the event lands at 0.6, and a later change of
// length does not move it.
AnimatorState& AnimatorState::AddEventAtEnd(std::string fn, Value arg) { return AddEvent(length, std::move(fn), std::move(arg)); }

AnimatorState& AnimatorState::Speed(float s) {
  speed = s;
  return *this;
}

AnimatorState& AnimatorState::Tag(std::string t) {
  tag = std::move(t);
  return *this;
}

AnimatorTransition& AnimatorTransition::If(std::string p) {
  conditions.push_back({AnimatorConditionMode::If, std::move(p), 0});
  return *this;
}
AnimatorTransition& AnimatorTransition::IfNot(std::string p) {
  conditions.push_back({AnimatorConditionMode::IfNot, std::move(p), 0});
  return *this;
}
AnimatorTransition& AnimatorTransition::Greater(std::string p, float t) {
  conditions.push_back({AnimatorConditionMode::Greater, std::move(p), t});
  return *this;
}
AnimatorTransition& AnimatorTransition::Less(std::string p, float t) {
  conditions.push_back({AnimatorConditionMode::Less, std::move(p), t});
  return *this;
}
// The integer shares the float threshold with Greater and Less, which holds whole numbers exactly
// up to 16777216 in magnitude.
AnimatorTransition& AnimatorTransition::Equals(std::string p, int v) {
  conditions.push_back({AnimatorConditionMode::Equals, std::move(p), static_cast<float>(v)});
  return *this;
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string p, int v) {
  conditions.push_back({AnimatorConditionMode::NotEqual, std::move(p), static_cast<float>(v)});
  return *this;
}
AnimatorTransition& AnimatorTransition::ExitTime(float t) {
  // The flag is what switches the exit time on; exitTime alone holds 1.0 by default even when none
  // was asked for.
  hasExitTime = true;
  exitTime = t;
  return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float s) {
  duration = s < 0 ? 0 : s;
  return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string n, float v) {
  AnimatorControllerParameter p;
  p.name = std::move(n);
  p.type = AnimatorControllerParameterType::Float;
  // Only the default that belongs to the type is set; the other default fields stay at zero or
  // false.
  p.defaultFloat = v;
  parameters_.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddInt(std::string n, int v) {
  AnimatorControllerParameter p;
  p.name = std::move(n);
  p.type = AnimatorControllerParameterType::Int;
  p.defaultInt = v;
  parameters_.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string n, bool v) {
  AnimatorControllerParameter p;
  p.name = std::move(n);
  p.type = AnimatorControllerParameterType::Bool;
  p.defaultBool = v;
  parameters_.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string n) {
  AnimatorControllerParameter p;
  p.name = std::move(n);
  p.type = AnimatorControllerParameterType::Trigger;
  parameters_.push_back(std::move(p));
  return *this;
}

AnimatorState& AnimatorController::AddState(std::string n, float length, bool loop) {
  AnimatorState s;
  s.name = std::move(n);
  s.length = length;
  s.loop = loop;
  states_.push_back(std::move(s));
  // The reference stays valid while more states are added, because a deque's push_back does not
  // move its elements. With a vector, a state kept by the caller could dangle after the next
  // AddState.
  return states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

// The empty source name is the any-state mark, which Validate tests for and prints as "Any State".
AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) { return AddTransition("", std::move(to)); }

const std::string& AnimatorController::defaultState() const {
  // Static, because the function returns a reference and needs something lasting to refer to when
  // there are no states.
  static const std::string none;
  // A name that was set wins even if no such state exists; Validate reports that case.
  if (!defaultState_.empty()) return defaultState_;
  return states_.empty() ? none : states_.front().name;
}

// Returns null when nothing matches. With duplicate names the first one added wins, and the
// pointer refers to the controller's own element.
const AnimatorState* AnimatorController::FindState(const std::string& n) const {
  for (const auto& s : states_)
    if (s.name == n) return &s;
  return nullptr;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(const std::string& n) const {
  for (const auto& p : parameters_)
    if (p.name == n) return &p;
  return nullptr;
}

namespace {
// Tells which parameter types a condition mode can test: a trigger suits If but not IfNot, and a
// float suits Greater and Less but not Equals or NotEqual.
bool ConditionFits(AnimatorConditionMode m, AnimatorControllerParameterType t) {
  using M = AnimatorConditionMode;
  using T = AnimatorControllerParameterType;
  switch (m) {
    case M::If: return t == T::Bool || t == T::Trigger;
    case M::IfNot: return t == T::Bool;
    case M::Greater:
    case M::Less: return t == T::Float || t == T::Int;
    case M::Equals:
    case M::NotEqual: return t == T::Int;
  }
  return false;
}
}  // namespace

std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const auto& p : parameters_) {
    // Unnamed parameters never enter the set, so two of them give two "no name" messages and no
    // duplicate. insert().second is false for a name already present, so a name used three times
    // is reported twice.
    if (p.name.empty()) out.push_back("a parameter has no name");
    else if (!seen.insert(p.name).second) out.push_back("parameter '" + p.name + "' is declared twice");
  }
  // Parameters and states have separate name spaces: a trigger and a state may both be called
  // "LeftKick".
  seen.clear();
  for (const auto& s : states_) {
    if (s.name.empty()) out.push_back("a state has no name");
    else if (!seen.insert(s.name).second) out.push_back("state '" + s.name + "' is declared twice");
    // Written as a negated comparison so that a NaN length is reported too; a test for <= 0 would
    // let it pass.
    if (!(s.length > 0)) out.push_back("state '" + s.name + "' has clip length " + std::to_string(s.length) + " (must be above 0)");
    if (s.speed < 0) out.push_back("state '" + s.name + "' has a negative speed");
    for (const auto& e : s.events) {
      if (e.functionName.empty()) out.push_back("an event of state '" + s.name + "' names no operation");
      // Both ends count as inside: in a 0.6 s clip, events at 0 and 0.6 pass and one at 0.7 is
      // reported.
      if (e.time < 0 || e.time > s.length)
        out.push_back("event '" + e.functionName + "' of state '" + s.name + "' lies outside the clip");
    }
  }
  if (!defaultState_.empty() && !FindState(defaultState_)) out.push_back("default state '" + defaultState_ + "' does not exist");
  for (const auto& t : transitions_) {
    std::string name = (t.from.empty() ? std::string("Any State") : t.from) + " -> " + t.to;
    if (!t.from.empty() && !FindState(t.from)) out.push_back("transition " + name + ": no state '" + t.from + "'");
    if (!FindState(t.to)) out.push_back("transition " + name + ": no state '" + t.to + "'");
    // An exit time is enough only with a named source state. "LeftKick" to "Ride" with ExitTime(1)
    // passes, while an any-state transition with just an exit time is reported.
    if (t.conditions.empty() && (!t.hasExitTime || t.from.empty()))
      out.push_back("transition " + name + " has neither a condition nor an exit time");
    for (const auto& c : t.conditions) {
      // The null case is handled first, so the type is read only from a parameter that exists.
      const auto* p = FindParameter(c.parameter);
      if (!p) out.push_back("transition " + name + ": no parameter '" + c.parameter + "'");
      else if (!ConditionFits(c.mode, p->type)) out.push_back("transition " + name + ": condition does not suit parameter '" + c.parameter + "'");
    }
  }
  return out;
}

}  // namespace engine
