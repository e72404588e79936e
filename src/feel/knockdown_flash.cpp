/*
 * Polls the watched riders each frame and reacts to the change from up to down, so a rider who
 * stays down counts once. Show sets colours and loads the timers, and the rest of Update runs them
 * down and writes the alphas. There is one flash and one caption, so a newer fall takes over from
 * one still fading.
 */
#include "feel/knockdown_flash.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"

namespace game {

const engine::ClassInfo& KnockdownFlash::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<KnockdownFlash>("KnockdownFlash")
          .Field("flashSeconds", &KnockdownFlash::flashSeconds)
          .Field("captionSeconds", &KnockdownFlash::captionSeconds)
          .Property("knockdowns", [](const KnockdownFlash& k) { return std::to_string(k.knockdowns()); }));
  return info;
}

void KnockdownFlash::Start() {
  if (flash) flash->color.a = 0;
  if (caption) caption->gameObject().SetActive(false);
  // A rider already down here is recorded as such and sets off nothing until it has got up and
  // fallen again.
  for (Watched& w : riders_) w.wasDown = w.rider.down && w.rider.down();
}

void KnockdownFlash::Show(const Watched& w) {
  ++knockdowns_;
  if (flash) {
    flash->color = w.rider.player ? engine::Color{0.9f, 0.1f, 0.05f, 0} : engine::Color{1, 1, 1, 0};
    flashPeak_ = w.rider.player ? 0.45f : 0.25f;
    flashLeft_ = flashSeconds;
  }
  if (caption) {
    caption->text = w.rider.player ? "YOU'RE DOWN!" : "RIVAL DOWN!";
    caption->color = w.rider.player ? engine::Color{1, 0.3f, 0.2f, 1} : engine::Color{1, 0.85f, 0.1f, 1};
    caption->gameObject().SetActive(true);
    captionLeft_ = captionSeconds;
  }
  if (sparks && w.rider.where)
    if (engine::Transform* at = w.rider.where()) {
      sparks->transform().SetPosition(at->position() + engine::Vector3{0, 1.0f, 0});
      sparks->Emit(40);
    }
}

void KnockdownFlash::Update() {
  for (Watched& w : riders_) {
    bool down = w.rider.down && w.rider.down();
    if (down && !w.wasDown) Show(w);
    w.wasDown = down;
  }
  // Real time: a flash during the pause's slow motion still goes as quickly.
  float dt = engine::Time::unscaledDeltaTime;
  if (flash && flashLeft_ > 0) {
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    // Show leaves the alpha at 0 and this line raises it in the same Update. With 0.35 s and a
    // 0.016 s frame, the player's flash opens at 0.45 × 0.334 / 0.35, about 0.43, and falls evenly
    // from there.
    flash->color.a = flashPeak_ * flashLeft_ / std::max(1e-3f, flashSeconds);
  }
  if (caption && captionLeft_ > 0) {
    captionLeft_ = std::max(0.0f, captionLeft_ - dt);
    // Holds, then fades out over its last third.
    caption->color.a = std::min(1.0f, captionLeft_ / std::max(1e-3f, captionSeconds / 3));
    if (captionLeft_ <= 0) caption->gameObject().SetActive(false);
  }
}

}  // namespace game
