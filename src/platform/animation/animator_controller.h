#pragma once
// An animator controller as a scene builder describes it: parameters, states with their clips
// (length, looping, events at given times), the default state and transitions on triggers,
// bools, floats and integers, or at an exit time.
//
//   auto rider = std::make_shared<AnimatorController>("Rider");
//   rider->AddTrigger("LeftKick");
//   rider->AddState("Ride", 1.0f, /*loop=*/true);               // the first state is the default
//   rider->AddState("LeftKick", 0.6f, false).AddEventAtEnd("OnLeftClipEnd");
//   rider->AddTransition("Ride", "LeftKick").If("LeftKick");
//   rider->AddTransition("LeftKick", "Ride").ExitTime(1.0f);
//   rider->AddAnyStateTransition("Win").If("Win");
//
// Transitions are instantaneous for the state machine (the new state starts at once, its
// events fire from then on); `duration` is kept as the cross-fade time a drawer may blend over.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimationEventInfo {
  float time = 0;                // seconds into the clip
  std::string functionName;      // a named operation on the animator's object's components
  Value argument;
};

struct AnimatorState {
  std::string name;
  std::string tag;
  float length = 1.0f;           // clip length in seconds
  bool loop = false;
  float speed = 1.0f;            // 0 or more
  std::vector<AnimationEventInfo> events;

  AnimatorState& AddEvent(float time, std::string functionName, Value argument = {});
  AnimatorState& AddEventAtEnd(std::string functionName, Value argument = {});
  AnimatorState& Speed(float s);
  AnimatorState& Tag(std::string t);
};

struct AnimatorTransition {
  std::string from;              // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;         // normalised time of the source state
  float duration = 0.0f;         // cross-fade seconds (for the drawer)
  bool canTransitionToSelf = false;  // any-state transitions only

  AnimatorTransition& If(std::string parameter);      // bool true or trigger set
  AnimatorTransition& IfNot(std::string parameter);   // bool false
  AnimatorTransition& Greater(std::string parameter, float threshold);
  AnimatorTransition& Less(std::string parameter, float threshold);
  AnimatorTransition& Equals(std::string parameter, int value);
  AnimatorTransition& NotEqual(std::string parameter, int value);
  AnimatorTransition& ExitTime(float normalizedTime);
  AnimatorTransition& Duration(float seconds);
  AnimatorTransition& ToSelf(bool allowed);
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  bool ikPass = true;            // OnAnimatorIK runs for animators using this controller

  AnimatorController& AddFloat(std::string name, float defaultValue = 0);
  AnimatorController& AddInt(std::string name, int defaultValue = 0);
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  AnimatorState& AddState(std::string name, float length, bool loop);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorTransition& AddAnyStateTransition(std::string to);
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

  const std::string& defaultState() const;  // the first state when none was set
  const std::deque<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::deque<AnimatorState>& states() const { return states_; }
  const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
  const AnimatorState* FindState(const std::string& name) const;
  const AnimatorControllerParameter* FindParameter(const std::string& name) const;

  // Problems that make parts of the controller unusable (unknown states or parameters,
  // duplicate names, bad lengths); empty when sound. An animator using it logs them once and
  // ignores the broken parts.
  std::vector<std::string> Validate() const;

 private:
  std::string name_;
  std::string defaultState_;
  std::deque<AnimatorControllerParameter> parameters_;
  std::deque<AnimatorState> states_;
  std::deque<AnimatorTransition> transitions_;
};

}  // namespace engine
