// The strip that tells the player their progress is not being saved: there while the settings
// store cannot write, gone once it can, and never in the way of a finger.
#include <gtest/gtest.h>

#include "offscreen_fixture.h"
#include "platform/prefs/fault_vfs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_dir.h"
#include "platform/window/platform_overlay.h"

namespace engine::testing {
namespace {

bool Reddish(Rgb p) { return p.r > 120 && p.g < 60 && p.b < 60; }
bool Whitish(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }

class SaveProblemBoxTest : public OffscreenTest {};

TEST_F(SaveProblemBoxTest, ShowsWhileProgressCannotBeSavedAndTakesNoInput) {
  testing_support::TempDir dir;
  testing_support::FaultVfs vfs;
  PrefsStore::OpenResult opened = PrefsStore::Open(dir.path());
  ASSERT_TRUE(opened) << opened.error;
  // The store is passed as a raw pointer while opened keeps ownership, so it has to be unset
  // before opened goes out of scope at the end of the test.
  PlayerPrefs::SetStore(opened.store.get());
  const int w = 640, h = 360;
  // Covers rows 352 to 359, as y counts from the bottom.
  auto redInTopBand = [&](const RgbaImage& image) { return CountPixels(image, 0, h - 8, w, h, Reddish); };

  PlayerPrefs::SetInt("Coins", 200);
  EXPECT_EQ(redInTopBand(Capture(w, h)), 0) << "nothing to tell while everything is saved";

  // Writes fail from here on, and the SetInt that follows is what brings the problem to light.
  vfs.FullFrom(1);
  PlayerPrefs::SetInt("Coins", 400);
  ASSERT_FALSE(PlayerPrefs::store().saveProblem().empty());
  const RgbaImage shown = Capture(w, h);
  // The band holds 640 x 8 = 5120 pixels and more than 4096 of them, 80%, must be red; white
  // lettering does not count as red.
  EXPECT_GT(redInTopBand(shown), w * 8 * 8 / 10) << "a strip across the top";
  EXPECT_GT(CountPixels(shown, 0, h - 60, w, h, Whitish), 100) << "with its words";
  const OverlayBox* strip = nullptr;
  // strip will point into this vector, so it is kept in a local that outlives the checks.
  const std::vector<OverlayBox> boxes = PlatformOverlay::Build(w, h);
  for (const OverlayBox& b : boxes)
    if (b.name == "save.problem") strip = &b;
  ASSERT_NE(strip, nullptr);
  EXPECT_NE(strip->text.find("not being saved"), std::string::npos) << strip->text;
  EXPECT_FALSE(PlatformOverlay::PointerDown(strip->rect.center(), w, h)) << "the game under it still gets the press";

  vfs.Heal();
  // A new change after healing gives the store a write that can succeed, which clears the strip.
  PlayerPrefs::SetInt("Coins", 600);
  EXPECT_EQ(redInTopBand(Capture(w, h)), 0) << "gone once the changes reach the disk";
  PlayerPrefs::SetStore(nullptr);
}

}  // namespace
}  // namespace engine::testing
