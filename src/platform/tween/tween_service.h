#pragma once
// Runs the tweens: advanced in the World's tween pass (after Update and the timed calls)
// on scaled game time. Game code uses the Tween facade (tween.h).
#include <memory>
#include <vector>

#include "platform/core/service.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_request.h"

namespace engine {

class TweenService : public Service {
 public:
  TweenService();
  ~TweenService() override;
  static TweenService& Instance();  // the current World's, made on first use

  void Start(GameObject& target, TweenMethod method, const TweenArgs& args);
  void Stop(const GameObject& target);
  void Stop(const GameObject& target, TweenKind kind);
  void StopAll();
  int Count(const GameObject& target) const;
  int Count(const GameObject& target, TweenKind kind) const;

  void OnTweens() override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  struct Running;
  void Begin(Running& t);
  void Step(Running& t);
  void Apply(Running& t, float eased);
  void Complete(Running& t);
  void Compact();

  std::vector<std::unique_ptr<Running>> tweens_;
  bool updating_ = false;
};

}  // namespace engine
