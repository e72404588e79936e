// The race scene as a player sees it 6 s after it loads: the track, the player's bike and
// rider, the rivals, and the HUD with the driving buttons and the speed label. Each is found
// in the picture by hiding it and seeing the picture change where it is drawn: no pixel-exact
// reference, so new art does not break it, but anything not drawn (off screen, covered, lost)
// does.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include <fstream>
#include <iterator>

#include "app/commands.h"
#include "offscreen_fixture.h"
#include "platform/net/image_decoder.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"
#include "race_fixture.h"
#include "riders/bike_ui.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 960, kHeight = 540;

// A bikerace command by name, as main() runs it.
int Command(const std::string& name, const app::Args& args) {
  for (const auto& c : app::Commands())
    if (name == c.name) return c.run(args);
  ADD_FAILURE() << "no command " << name;
  return -1;
}

class RaceViewTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StartRace(*world_, 0, kWidth, kHeight);
    world_->RunFor(6.0);
    ASSERT_NE(Race(), nullptr);
    base_ = Capture(kWidth, kHeight);
  }

  // Pixels that change clearly when the given components stop drawing.
  template <typename T>
  int ChangedWithout(const std::vector<GameObject*>& roots) {
    std::vector<T*> hidden;
    for (GameObject* root : roots)
      for (T* c : root->GetComponentsInChildren<T>(false))
        if (c->enabled()) hidden.push_back(c);
    for (T* c : hidden) c->SetEnabled(false);
    RgbaImage without = Capture(kWidth, kHeight);
    for (T* c : hidden) c->SetEnabled(true);
    int changed = 0;
    for (size_t i = 0; i + 3 < base_.pixels.size(); i += 4) {
      int d = 0;
      for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(base_.pixels[i + k] - without.pixels[i + k]));
      if (d > 30) ++changed;
    }
    return changed;
  }
  GameObject* Object(const std::string& path) { return world_->FindPath(path, false); }

  RgbaImage base_;
};

TEST_F(RaceViewTest, PictureIsNotBlank) {
  std::set<int> colours;
  for (size_t i = 0; i + 3 < base_.pixels.size(); i += 4 * 7)
    colours.insert((base_.pixels[i] >> 3) << 10 | (base_.pixels[i + 1] >> 3) << 5 | (base_.pixels[i + 2] >> 3));
  EXPECT_GT(colours.size(), 200u);
}

TEST_F(RaceViewTest, TrackIsDrawn) {
  GameObject* road = Object("track1/Road");
  ASSERT_NE(road, nullptr);
  ASSERT_TRUE(road->activeInHierarchy()) << "level 0 races on track1";
  EXPECT_GT(ChangedWithout<MeshRenderer>({road}), kWidth * kHeight / 20);
}

TEST_F(RaceViewTest, PlayersBikeAndRiderAreDrawn) {
  GameObject* bike = Race()->myBike;
  ASSERT_NE(bike, nullptr);
  GameObject* rider = bike->transform().Find("Main/Player") ? &bike->transform().Find("Main/Player")->gameObject() : nullptr;
  ASSERT_NE(rider, nullptr);
  EXPECT_GT(ChangedWithout<MeshRenderer>({bike}), 400);
  EXPECT_GT(ChangedWithout<MeshRenderer>({rider}), 100);
}

TEST_F(RaceViewTest, AtLeastOneRivalIsDrawn) {
  int best = 0;
  for (GameObject* rival : Race()->aiBikes) best = std::max(best, ChangedWithout<MeshRenderer>({rival}));
  EXPECT_GT(best, 60);
}

TEST_F(RaceViewTest, HudShowsTheDrivingButtonsAndTheSpeed) {
  for (const char* name : {"Gas", "Brake", "Left", "Right"}) {
    GameObject* button = Object(std::string("ControllerButtons/") + name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->activeInHierarchy()) << name << " is shown once the countdown is over";
    EXPECT_GT(ChangedWithout<Graphic>({button}), 1500) << name;
  }
  auto* gauge = world_->FindPath("BikeUI", false);
  ASSERT_NE(gauge, nullptr);
  auto* ui = gauge->GetComponentInChildren<game::BikeUI>(true);
  GameObject* speed = ui && ui->bikeUI.speedText ? &ui->bikeUI.speedText->gameObject() : world_->FindPath("BikeUI/Speed", false);
  ASSERT_NE(speed, nullptr);
  EXPECT_GT(ChangedWithout<Graphic>({speed}), 40);
}

// The command a person runs: the same scene through the build list, written as a PNG.
TEST_F(RaceViewTest, ScreenshotCommandWritesThePicture) {
  std::string out = ::testing::TempDir() + "race-shot.png";
  std::remove(out.c_str());
  int status = Command("screenshot", {"--scene", "4_Gamplay", "--level", "0", "--at", "6", "--out", out, "--size", "640x360"});
  ASSERT_EQ(status, 0);
  std::ifstream file(out, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  DecodedImage png;
  std::string error;
  ASSERT_TRUE(DecodePng(bytes, png, error)) << out << ": " << error;
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 360);
  std::set<int> colours;
  for (size_t i = 0; i + 3 < png.pixels.size(); i += 4 * 5)
    colours.insert(png.pixels[i] << 16 | png.pixels[i + 1] << 8 | png.pixels[i + 2]);
  EXPECT_GT(colours.size(), 200u) << "the picture is blank: is the race scene in the build list?";
}

TEST(ScreenshotCommandTest, BadArgumentsAreRefusedWithUsage) {
  const std::vector<app::Args> bad = {
      {"--scene", "4_Gamplay", "--at", "6"},                                   // no --out
      {"--scene", "4_Gamplay", "--at", "-1", "--out", "x.png"},                // a time before the start
      {"--scene", "4_Gamplay", "--at", "6", "--out", "x.png", "--level", "15"},  // no such level
      {"--scene", "4_Gamplay", "--at", "6", "--out", "x.png", "--size", "10x10"},
      {"--scene", "4_Gamplay", "--at", "6", "--out", "x.png", "--size", "wide"},
      {"--scene", "nowhere", "--at", "1", "--out", "x.png"},
      // The autopilot's race clicks too, so a click on nothing is refused there as well.
      {"--scene", "4_Gamplay", "--autoplay", "--at", "3", "--out", "x.png", "--click", "Nowhere"},
  };
  for (const app::Args& args : bad) EXPECT_EQ(Command("screenshot", args), 2) << args.back();
}

}  // namespace
}  // namespace engine::testing
