#include "scenes/garage_scene_stats.h"

#include <string>

#include "menus/bike_stat_bars.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_factory.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

namespace {
constexpr Color kPanel{0.05f, 0.06f, 0.1f, 0.7f};
constexpr Color kTrack{1, 1, 1, 0.15f};
constexpr Color kFill{1.0f, 0.8f, 0.1f, 1.0f};
// Bottom left, from the safe area's corner: below the left arrow, left of the select lock.
// Anchored and shrunk like the rest of the garage's interface, so no screen shape cuts it off.
constexpr Vector2 kAt{220, 160};
constexpr float kFitWidth = 1160;  // as the garage's interface
constexpr Vector2 kSize{340, 200};
}  // namespace

void BuildGarageStats(garagescript& garage) {
  GameObject* canvas = GameObject::Find("Canvas");
  if (!canvas) return;
  engine::Image& panel = ui::CreateImage("BikeStats", canvas->transform(), kAt, kSize, kPanel);
  panel.raycastTarget = false;
  panel.rectTransform()->Set({0, 0}, {0, 0}, kAt, kSize);
  panel.gameObject().AddComponent<engine::SafeAnchor>().fitWidth = kFitWidth;
  auto& stats = panel.gameObject().AddComponent<BikeStatBars>();
  stats.garage = &garage;
  stats.title = &ui::CreateLabel("Title", panel.transform(), "", {0, 78}, {330, 30}, 20, kFill);
  for (int i = 0; i < BikeStatBars::kStats; ++i) {
    const float y = 44 - 30.0f * static_cast<float>(i);
    ui::CreateLabel(std::string(BikeStatBars::kStatNames[static_cast<size_t>(i)]), panel.transform(),
                    BikeStatBars::kStatNames[static_cast<size_t>(i)], {-90, y}, {150, 26}, 16);
    engine::Image& track = ui::CreateImage("Track", panel.transform(), {70, y}, {160, 14}, kTrack);
    track.raycastTarget = false;
    engine::Image& bar = ui::CreateImage("Bar", track.transform(), {0, 0}, {160, 14}, kFill);
    bar.raycastTarget = false;
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillOrigin = 0;
    stats.bars[static_cast<size_t>(i)] = &bar;
  }
}

}  // namespace game
