/*
 * Passes game code's static calls on to the TweenService of the current world and keeps no state
 * of its own. Requests to start, by reference or by pointer, meet in one helper that filters out
 * null objects before handing the service a reference. Stops and counts go to the service
 * directly.
 */
#include "platform/tween/tween.h"

#include "platform/core/log.h"
#include "platform/tween/tween_service.h"

namespace engine {

const char* TweenKindName(TweenKind k) {
  switch (k) {
    case TweenKind::Move: return "move";
    case TweenKind::Scale: return "scale";
    case TweenKind::Rotate: return "rotate";
  }
  return "move";
}

// To and By forms share a kind, so a MoveBy takes over from a running MoveTo on the same object,
// and stopping Move ends both.
TweenKind KindOf(TweenMethod m) {
  switch (m) {
    case TweenMethod::MoveTo:
    case TweenMethod::MoveBy: return TweenKind::Move;
    case TweenMethod::ScaleTo: return TweenKind::Scale;
    case TweenMethod::RotateTo:
    case TweenMethod::RotateBy: return TweenKind::Rotate;
  }
  return TweenKind::Move;
}

namespace {
void StartOn(GameObject* target, TweenMethod method, const TweenArgs& args) {
  if (!target) {
    // Without an object there is no name to print, so the arguments identify the call in the log.
    Debug::LogError(std::string("Tween ") + TweenMethodName(method) + ": no object to animate " + args.ToString());
    return;
  }
  // Only queues the request: start values are read and the object first moves in the service's
  // OnTweens.
  TweenService::Instance().Start(*target, method, args);
}
}  // namespace

void Tween::MoveTo(GameObject& target, const TweenArgs& args) { StartOn(&target, TweenMethod::MoveTo, args); }
void Tween::MoveBy(GameObject& target, const TweenArgs& args) { StartOn(&target, TweenMethod::MoveBy, args); }
void Tween::ScaleTo(GameObject& target, const TweenArgs& args) { StartOn(&target, TweenMethod::ScaleTo, args); }
void Tween::RotateTo(GameObject& target, const TweenArgs& args) { StartOn(&target, TweenMethod::RotateTo, args); }
void Tween::RotateBy(GameObject& target, const TweenArgs& args) { StartOn(&target, TweenMethod::RotateBy, args); }
void Tween::MoveTo(GameObject* target, const TweenArgs& args) { StartOn(target, TweenMethod::MoveTo, args); }
void Tween::MoveBy(GameObject* target, const TweenArgs& args) { StartOn(target, TweenMethod::MoveBy, args); }
void Tween::ScaleTo(GameObject* target, const TweenArgs& args) { StartOn(target, TweenMethod::ScaleTo, args); }
void Tween::RotateTo(GameObject* target, const TweenArgs& args) { StartOn(target, TweenMethod::RotateTo, args); }
void Tween::RotateBy(GameObject* target, const TweenArgs& args) { StartOn(target, TweenMethod::RotateBy, args); }

void Tween::Stop(GameObject& target) { TweenService::Instance().Stop(target); }
void Tween::Stop(GameObject& target, TweenKind kind) { TweenService::Instance().Stop(target, kind); }
void Tween::StopAll() { TweenService::Instance().StopAll(); }
// Tweens already stopped but not yet removed are left out of the count.
int Tween::Count(const GameObject& target) { return TweenService::Instance().Count(target); }
int Tween::Count(const GameObject& target, TweenKind kind) { return TweenService::Instance().Count(target, kind); }

}  // namespace engine
