#pragma once
// The Animator component: runs a controller's state machine on game time, sends clip events
// to named operations on its object's components, and holds the IK goals of hands and feet.
//
// Every frame, in the animation pass (after Update and the tweens, before LateUpdate), each
// active, enabled Animator advances its state by the frame time times `speed` and the state's
// speed, fires the events its clip crossed (a "LeftKick" clip ending calls "OnLeftClipEnd" on
// every component of the object that has that operation), takes at most one transition, and
// then runs the IK pass: OnAnimatorIK(0) on the object's active components, after which the
// goals are solved. A disabled animator does not advance and runs no IK pass; it carries on
// where it was when enabled again. Deactivating its object resets it to the default state and
// parameter defaults, as a fresh start.
//
// A non-looping state holds its last pose at the end: its normalised time keeps growing past 1
// (so exit-time transitions and "has it finished" tests work), its events fire once.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  float normalizedTime = 0;   // whole part: loops completed
  float length = 0;           // seconds
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
  bool IsTag(std::string_view t) const { return tag == t; }
};

struct IKGoalState {
  Vector3 position;
  Quaternion rotation;
  float positionWeight = 0;
  float rotationWeight = 0;
  Vector3 solvedPosition;     // after the pass: the animated point pulled toward the goal
  Quaternion solvedRotation;
};

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Move bound goal bones to the solved goals (on by default).
  bool applyIKToBones = true;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }

  // Parameters. An unknown name or a type mismatch logs a warning (once per name) and does
  // nothing; getters then give 0 / false.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;  // still waiting to be used
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Jumps to a state now, at that normalised time; an unknown state logs a warning.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  void CrossFade(const std::string& state, float duration, int layer = -1, float normalizedTime = 0);
  bool HasState(const std::string& state) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  const std::string& currentState() const { return current_; }
  float normalizedTime() const;
  bool IsInTransition(int layer = 0) const;
  // The state being faded out and the fade's progress 0..1 (drawer blending).
  const std::string& previousState() const { return previous_; }
  float transitionProgress() const;

  // IK goals (kept between frames; weights clamped to 0..1).
  void SetIKPosition(AvatarIKGoal goal, const Vector3& p);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& q);
  void SetIKPositionWeight(AvatarIKGoal goal, float w);
  void SetIKRotationWeight(AvatarIKGoal goal, float w);
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  Quaternion GetIKRotation(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;
  const IKGoalState& ikGoal(AvatarIKGoal goal) const;
  // The bone a goal moves (a hand or foot object of the rider); its pose when bound is the
  // animated pose the goal is blended from.
  void BindGoalBone(AvatarIKGoal goal, Transform* bone);
  Transform* goalBone(AvatarIKGoal goal) const;

  // The animation pass for this animator (the AnimationSystem calls these).
  void Advance(float dt);
  void RunIKPass();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayOp(std::string state) { Play(state); }
  void Dispatch(const AnimatorState& s, const AnimationEventInfo& e);
  struct Param {
    AnimatorControllerParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Bone {
    Transform* transform = nullptr;
    Vector3 restLocalPosition;
    Quaternion restLocalRotation;
  };
  Param* FindParam(const std::string& name, AnimatorControllerParameterType want, bool warn);
  const Param* FindParam(const std::string& name, AnimatorControllerParameterType want) const;
  void Warn(const std::string& key, const std::string& text) const;
  void ResetToDefaults();
  void Enter(const std::string& state, float normalizedTime, float fade);
  bool FireEvents(const AnimatorState& s, double from, double to);
  struct TransitionLook;
  bool ConditionsHold(const AnimatorTransition& t, const TransitionLook& look) const;
  bool ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, double from, double to) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  bool TryTransitions(const AnimatorState* s, double from, double to);
  bool Usable(const AnimatorTransition& t) const;

  std::shared_ptr<const AnimatorController> controller_;
  // By name, in the controller's order: a controller has a handful, asked for by name several
  // times a frame, which a look along a short list answers sooner than a tree.
  struct NamedParam {
    std::string name;
    Param param;
  };
  std::vector<NamedParam> params_;
  Param* ParamNamed(const std::string& name);
  const Param* ParamNamed(const std::string& name) const;
  std::string current_;
  double stateTime_ = 0;       // seconds into the current state
  std::string previous_;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
  uint64_t enterCount_ = 0;    // changes whenever a state is entered
  bool fresh_ = false;         // just entered: events at the entry time still to fire
  bool resetOnEnable_ = false;
  std::array<IKGoalState, 4> goals_{};
  std::array<Bone, 4> bones_{};
  // The components an IK pass calls, kept between passes (every animator runs one a frame);
  // a pass started from inside one makes its own.
  std::vector<Component*> ikReceivers_;
  std::set<const AnimatorTransition*> broken_;
  // Each transition of the controller, by its index: whether it is broken and the parameters
  // its conditions read (null: none of that name). Looked at by every animator every frame,
  // so worked out once; the parameters' places hold until ResetToDefaults makes them again.
  struct TransitionLook {
    const AnimatorTransition* transition = nullptr;
    bool broken = false;
    std::vector<const Param*> params;
  };
  std::vector<TransitionLook> looks_;
  bool looksDue_ = true;
  void PrepareLooks();
  mutable std::set<std::string> warned_;
};

}  // namespace engine
