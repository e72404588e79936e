#include "feel/finish_burst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"

namespace game {

const engine::ClassInfo& FinishBurst::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<FinishBurst>("FinishBurst")
          .Field("seconds", &FinishBurst::seconds)
          .Property("fired", [](const FinishBurst& f) { return f.fired() ? std::string("true") : std::string("false"); }));
  return info;
}

void FinishBurst::Start() {
  if (caption) caption->gameObject().SetActive(false);
}

void FinishBurst::Update() {
  if (!fired_ && finished && finished()) {
    fired_ = true;
    left_ = seconds;
    if (confetti) {
      if (engine::Transform* at = where ? where() : nullptr)
        confetti->transform().SetPosition(at->position() + engine::Vector3{0, 2.0f, 0});
      confetti->Emit(90);
    }
    if (caption) caption->gameObject().SetActive(true);
  }
  if (!caption || left_ <= 0) return;
  // Real time: the race slows to a stop behind the line, the caption does not.
  left_ = std::max(0.0f, left_ - engine::Time::unscaledDeltaTime);
  float t = 1.0f - left_ / std::max(0.01f, seconds);
  // Swells in over the first fifth, holds, fades over the last third.
  float scale = 0.6f + 0.4f * std::min(1.0f, t * 5.0f);
  caption->transform().SetLocalScale({scale, scale, 1});
  caption->color.a = std::min(1.0f, left_ / std::max(0.01f, seconds / 3));
  if (left_ <= 0) caption->gameObject().SetActive(false);
}

}  // namespace game
