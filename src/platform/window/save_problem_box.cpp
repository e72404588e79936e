/*
 * Appends a red strip carrying the store's save problem to the overlay boxes, or nothing when that
 * text is empty.
 */
#include "platform/window/save_problem_box.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace engine {

void AddSaveProblemBox(int w, int h, float dp, std::vector<OverlayBox>& out) {
  const std::string& problem = PlayerPrefs::store().saveProblem();
  if (problem.empty()) return;
  OverlayBox box;
  box.name = "save.problem";
  const float height = std::min(static_cast<float>(h), 30.0f * dp);
  // The origin is at the bottom: with h 720 and dp 2 the strip is 60 high and starts at 660.
  box.rect = {0, static_cast<float>(h) - height, static_cast<float>(w), height};
  box.color = {0.62f, 0.08f, 0.08f, 0.92f};
  box.text = "Progress is not being saved: " + problem;
  box.fontSize = static_cast<int>(std::lround(std::min(13.0f * dp, height * 0.45f)));
  box.textColor = Color::white();
  out.push_back(box);
}

}  // namespace engine
