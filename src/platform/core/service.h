#pragma once
// An engine service (physics, UI events, tweens, audio, ...) registered with the World.
// The World calls these hooks at their places in the frame order.
namespace engine {

class Scene;

class Service {
 public:
  virtual ~Service() = default;
  virtual void OnFixedStep() {}                 // after the FixedUpdates of each fixed step
  virtual void OnInput() {}                     // input events, before Start and Update
  virtual void OnTweens() {}                    // after Update and the timed calls
  virtual void OnAnimation() {}                 // animation and IK pass, before LateUpdate
  virtual void OnDraw() {}                      // after LateUpdate
  virtual void OnFrameEnd() {}                  // after end-of-frame sequences and destroys
  virtual void OnSceneUnloading(Scene&) {}      // before the scene's objects are destroyed
  virtual void OnSceneLoaded(Scene&) {}         // after Awake/OnEnable of the new scene
  virtual void OnApplicationPause(bool) {}
};

}  // namespace engine
