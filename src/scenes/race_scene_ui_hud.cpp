/*
 * Both components poll every frame but touch the interface only on a change: the clock sums frame
 * time and rewrites its label when the tenth turns over, and the settings are reread and pushed
 * out when they differ from those last applied.
 */
#include "scenes/race_scene_ui_hud.h"

#include <cmath>
#include <cstdio>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mirrored_layout.h"
#include "platform/ui/safe_area.h"
#include "race/play.h"

namespace game {

const engine::ClassInfo& RaceClock::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<RaceClock>("RaceClock").Property("seconds", [](const RaceClock& c) { return engine::FormatFloat(c.seconds()); }));
  return info;
}

std::string RaceClock::Format(float seconds) {
  // Negative times count as zero, and tenths are cut, not rounded: 83.47 gives 834, shown as
  // 1:23.4.
  const int tenths = static_cast<int>(std::floor(std::max(0.0f, seconds) * 10));
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

void RaceClock::Update() {
  const play* race = play::playScript;
  if (race && GameManager::Instance().RaceRunning(race->levelStarted)) seconds_ += engine::Time::deltaTime;
  const int tenths = static_cast<int>(std::floor(seconds_ * 10));
  // The -1 start value lets the first update through even at zero seconds.
  if (tenths == shownTenths_) return;
  if (auto* label = gameObject().GetComponent<engine::Text>()) label->text = Format(seconds_);
  shownTenths_ = tenths;
}

const engine::ClassInfo& HudSettings::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<HudSettings>("HudSettings");
  return info;
}

void HudSettings::Apply() {
  const HudPrefs p = HudPrefs::Read();
  // Empty until the first call, which therefore applies; images added to controls later wait for
  // the next change.
  if (applied_ == p) return;
  if (mirror) mirror->mirrored = p.leftHanded;
  if (area) area->scale = static_cast<float>(p.sizePercent) / 100.0f;
  const float alpha = static_cast<float>(p.opacityPercent) / 100.0f;
  for (engine::Image* image : controls)
    if (image) image->color.a = alpha;
  applied_ = p;
}

}  // namespace game
