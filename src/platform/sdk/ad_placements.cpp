/*
 * Turns an ad's size and position into a screen rectangle, with y growing upwards from the bottom
 * edge, and collects the boxes of the ads and the consent form. PlacementRect does the arithmetic
 * for banners; the consent form and full-screen ads take the whole screen. AdCoverBoxes answers
 * from a kept list and gathers again only when the change counter, the World or the screen size
 * differs, so a change that is not noted leaves readers with the old boxes.
 */
#include "platform/sdk/ad_placements.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/world.h"
#include "platform/sdk/banner_view.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/sdk/primary_network.h"

namespace engine {

float AdDpScale(int screenWidth, int screenHeight) {
  // A 1080 x 1920 screen gives 1080 / 360 = 3 in either orientation; a shorter side below 180
  // pixels is held at 0.5.
  return std::max(0.5f, static_cast<float>(std::min(screenWidth, screenHeight)) / 360.0f);
}

Rect BannerScreenRect(const BannerView& b, int w, int h) { return PlacementRect(b.size(), b.position(), w, h); }

Rect PlacementRect(AdSize size, AdPosition position, int w, int h) {
  const float dp = AdDpScale(w, h);
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  AdSizeDims d = DimensionsOf(size);
  // A width of 0 means the full screen width. On 1080 x 1920 a 320 x 50 banner becomes 960 x 150,
  // so centre is 60 and top is 1770.
  float bw = d.width == 0 ? W : std::min(W, static_cast<float>(d.width) * dp);
  float bh = std::min(H, static_cast<float>(d.height) * dp);
  float left = 0, centre = (W - bw) * 0.5f, right = W - bw;
  float top = H - bh, middle = (H - bh) * 0.5f, bottom = 0;
  switch (position) {
    case AdPosition::Top: return {centre, top, bw, bh};
    case AdPosition::Bottom: return {centre, bottom, bw, bh};
    case AdPosition::TopLeft: return {left, top, bw, bh};
    case AdPosition::TopRight: return {right, top, bw, bh};
    case AdPosition::BottomLeft: return {left, bottom, bw, bh};
    case AdPosition::BottomRight: return {right, bottom, bw, bh};
    case AdPosition::Center: return {centre, middle, bw, bh};
  }
  return {centre, top, bw, bh};
}

namespace {

// Starts at 1 while KeptCover starts at 0, so the first ask always gathers.
uint64_t adCoverChanges = 1;

// The boxes as last gathered, and what they were gathered for.
struct KeptCover {
  uint64_t changes = 0;
  const World* world = nullptr;
  int width = 0, height = 0;
  std::vector<CoverBox> boxes;
};

void GatherAdCoverBoxes(World& world, int w, int h, std::vector<CoverBox>& out) {
  if (auto* primary = world.FindService<PrimaryAdNetwork>()) {
    for (const auto& b : primary->banners()) {
      if (!b || b->destroyed() || !b->visible()) continue;
      CoverBox box;
      box.name = b->size() == AdSize::MediumRectangle ? "the medium rectangle ad" : "the banner ad";
      box.rect = BannerScreenRect(*b, w, h);
      box.onScreen = b->onScreen();
      out.push_back(box);
    }
    if (primary->consentFormShowing()) {
      CoverBox form{"the consent form", {0, 0, static_cast<float>(w), static_cast<float>(h)}, true, false, true};
      out.push_back(form);
    }
  }
  if (auto* p = world.FindService<FullScreenAdPresenter>(); p && p->showing()) {
    CoverBox ad{"the full-screen ad", {0, 0, static_cast<float>(w), static_cast<float>(h)}, true, false, true};
    out.push_back(ad);
  }
}

}  // namespace

void NoteAdCoverChange() { ++adCoverChanges; }

void AdCoverBoxes(int w, int h, std::vector<CoverBox>& out) {
  static KeptCover kept;
  World& world = World::current();
  if (kept.changes != adCoverChanges || kept.world != &world || kept.width != w || kept.height != h) {
    kept.boxes.clear();
    GatherAdCoverBoxes(world, w, h, kept.boxes);
    kept.changes = adCoverChanges;
    kept.world = &world;
    kept.width = w;
    kept.height = h;
  }
  // Appended, so boxes the caller already holds in out stay.
  out.insert(out.end(), kept.boxes.begin(), kept.boxes.end());
}

void RegisterAdCover() { ScreenCover::Instance().SetSource("ads", AdCoverBoxes); }

}  // namespace engine
