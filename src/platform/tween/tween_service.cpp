#include "platform/tween/tween_service.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/tween/easing.h"

namespace engine {

struct TweenService::Running {
  GameObject* object = nullptr;
  TweenRequest spec;
  TweenArgs args;            // as requested, for the identical-request rule
  double lastTime = 0;       // game time at the last update
  double elapsed = 0;        // game seconds while the object was active; after the start, since the start
  bool started = false;
  bool done = false;         // stopped or finished; removed when the pass is over
  bool targetGone = false;   // the completion target's scene was unloaded
  Vector3 from, to;
  float duration = 0;
};

TweenService::TweenService() = default;
TweenService::~TweenService() = default;

TweenService& TweenService::Instance() { return World::current().GetService<TweenService>(); }

namespace {

Vector3 ReadValue(const Transform& t, TweenKind kind, bool local) {
  switch (kind) {
    case TweenKind::Move: return local ? t.localPosition() : t.position();
    case TweenKind::Scale: return t.localScale();
    case TweenKind::Rotate: return local ? t.localEulerAngles() : t.eulerAngles();
  }
  return {};
}

void WriteValue(Transform& t, TweenKind kind, bool local, const Vector3& v) {
  switch (kind) {
    case TweenKind::Move:
      if (local) t.SetLocalPosition(v);
      else t.SetPosition(v);
      break;
    case TweenKind::Scale: t.SetLocalScale(v); break;
    case TweenKind::Rotate:
      if (local) t.SetLocalEulerAngles(v);
      else t.SetEulerAngles(v);
      break;
  }
}

float& Axis(Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

void TweenService::Start(GameObject& target, TweenMethod method, const TweenArgs& args) {
  if (target.destroyed()) {
    Debug::LogWarning(std::string("Tween ") + TweenMethodName(method) + " on '" + target.name() +
                      "': the object is destroyed; nothing starts");
    return;
  }
  for (const auto& t : tweens_)
    if (!t->done && t->object == &target && t->spec.method == method && t->args == args) return;  // already asked for

  auto t = std::make_unique<Running>();
  t->object = &target;
  t->spec = ReadTweenRequest(method, args, target.name());
  t->args = args;
  t->lastTime = Time::time;
  tweens_.push_back(std::move(t));
}

void TweenService::Begin(Running& t) {
  t.started = true;
  TweenKind kind = KindOf(t.spec.method);
  bool local = t.spec.isLocal;
  Transform& tr = t.object->transform();
  t.from = ReadValue(tr, kind, local);
  t.to = t.from;
  bool by = t.spec.method == TweenMethod::MoveBy || t.spec.method == TweenMethod::RotateBy;
  for (int i = 0; i < 3; ++i) {
    if (!t.spec.axis[i]) continue;
    Axis(t.to, i) = by ? Axis(t.from, i) + *t.spec.axis[i] : *t.spec.axis[i];
  }
  if (t.spec.method == TweenMethod::RotateTo) {
    // Bring a target more than half a turn away one full turn closer.
    for (int i = 0; i < 3; ++i) {
      float d = Axis(t.to, i) - Axis(t.from, i);
      if (d < -180.0f) Axis(t.to, i) += 360.0f;
      else if (d > 180.0f) Axis(t.to, i) -= 360.0f;
    }
  }
  t.duration = t.spec.speed ? Vector3::Distance(t.from, t.to) / *t.spec.speed : t.spec.time;

  // The new tween replaces the running one of its kind on this object.
  for (const auto& other : tweens_)
    if (other.get() != &t && !other->done && other->started && other->object == t.object &&
        KindOf(other->spec.method) == kind)
      other->done = true;
}

void TweenService::Apply(Running& t, float eased) {
  Vector3 v = eased == 1.0f ? t.to : Vector3::LerpUnclamped(t.from, t.to, eased);
  WriteValue(t.object->transform(), KindOf(t.spec.method), t.spec.isLocal, v);
}

void TweenService::Complete(Running& t) {
  t.done = true;
  if (t.spec.onComplete.empty()) return;
  GameObject* target = t.spec.hasCompleteTarget ? t.spec.onCompleteTarget : t.object;
  if (t.targetGone || !target || target->destroyed()) {
    Debug::LogWarning("Tween on '" + t.object->name() + "': the object for \"" + t.spec.onComplete +
                      "\" is gone; the completion is skipped");
    return;
  }
  target->SendMessage(t.spec.onComplete);
}

void TweenService::Step(Running& t) {
  const double d = t.duration;
  const EaseType ease = t.spec.ease;
  switch (t.spec.loop) {
    case LoopType::none:
      if (d <= 0 || t.elapsed + 1e-9 >= d) {
        Apply(t, 1.0f);
        Complete(t);
      } else {
        Apply(t, Ease(ease, static_cast<float>(t.elapsed / d)));
      }
      break;
    case LoopType::loop:
      if (d <= 0) Apply(t, 1.0f);
      else Apply(t, Ease(ease, static_cast<float>(std::fmod(t.elapsed, d) / d)));
      break;
    case LoopType::pingPong:
      if (d <= 0) {
        Apply(t, 1.0f);
      } else {
        double c = std::fmod(t.elapsed, 2.0 * d) / d;  // 0..2: out, then back
        Apply(t, Ease(ease, static_cast<float>(c <= 1.0 ? c : 2.0 - c)));
      }
      break;
  }
}

void TweenService::OnTweens() {
  updating_ = true;
  const double now = Time::time;
  // Three passes, so that a tween taking over from another starts where the other got to
  // this frame, and tweens that begin together settle which one runs before either moves.
  // 1. Running tweens move on (and may finish).
  // 2. Tweens whose delay is over take their start values, replacing running ones of their kind.
  // 3. Those that began and were not replaced in the same pass make their first move.
  std::vector<Running*> begun;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Running& t = *tweens_[i];
    if (t.done) continue;
    if (t.object->destroyed()) {
      t.done = true;
      continue;
    }
    double dt = now - t.lastTime;
    t.lastTime = now;
    if (!t.object->activeInHierarchy()) continue;  // held while its object is off
    t.elapsed += dt;
    if (t.started) Step(t);
  }
  // Tweens asked for by completions in pass 1 are included: they have had no time yet.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Running& t = *tweens_[i];
    if (t.done || t.started) continue;
    if (t.object->destroyed()) {
      t.done = true;
      continue;
    }
    if (!t.object->activeInHierarchy()) continue;
    if (t.elapsed + 1e-9 < t.spec.delay) continue;
    t.elapsed = std::max(0.0, t.elapsed - t.spec.delay);
    Begin(t);
    begun.push_back(&t);
  }
  for (Running* t : begun)
    if (!t->done) Step(*t);
  updating_ = false;
  Compact();
}

void TweenService::Compact() {
  if (updating_) return;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->done; }), tweens_.end());
}

void TweenService::Stop(const GameObject& target) {
  for (auto& t : tweens_)
    if (t->object == &target) t->done = true;
  Compact();
}

void TweenService::Stop(const GameObject& target, TweenKind kind) {
  for (auto& t : tweens_)
    if (t->object == &target && KindOf(t->spec.method) == kind) t->done = true;
  Compact();
}

void TweenService::StopAll() {
  for (auto& t : tweens_) t->done = true;
  Compact();
}

int TweenService::Count(const GameObject& target) const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [&](const auto& t) { return !t->done && t->object == &target; }));
}

int TweenService::Count(const GameObject& target, TweenKind kind) const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& t) {
    return !t->done && t->object == &target && KindOf(t->spec.method) == kind;
  }));
}

void TweenService::OnSceneUnloading(Scene& scene) {
  // The scene's objects are about to be freed: nothing may point at them afterwards.
  for (auto& t : tweens_) {
    if (t->done) continue;
    if (t->object->scene() == &scene) t->done = true;
    else if (t->spec.onCompleteTarget && t->spec.onCompleteTarget->scene() == &scene) {
      t->spec.onCompleteTarget = nullptr;
      t->targetGone = true;
    }
  }
  Compact();
}

}  // namespace engine
