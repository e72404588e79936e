// The race intro: cameras and countdown steps in step, three fades, then the rivals start.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "race/play.h"
#include "riders/riders_fixture.h"
#include "riders/start_cam.h"

namespace game::testing {
namespace {

using engine::GameObject;

// A race controller with only its fade image: its start step stops at the first missing
// reference, so nothing but the intro's calls reach it.
class StartCamTest : public RidersTest {
 protected:
  void BuildIntro(int countdownSteps = 4, int cameras = 3) {
    Build([&] {
      engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
      auto& fade = engine::ui::CreateImage("fadeImg", canvas, {0, 0}, {100, 100});
      fade.gameObject().SetActive(false);
      controller = &GameObject::Create("timer").AddComponent<play>();
      controller->fadeImg = &fade.gameObject();

      GameObject& countdown = GameObject::Create("321", &canvas);
      for (int k = 0; k < countdownSteps; ++k) {
        GameObject& step = GameObject::Create(std::to_string(k), &countdown.transform());
        step.SetActive(k == 0);
        steps.push_back(&step);
      }
      GameObject& intro = GameObject::Create("StartCams");
      for (int k = 0; k < cameras; ++k) {
        GameObject& cam = GameObject::Create("Cam" + std::to_string(k), &intro.transform());
        cam.SetActive(k == 0);
        cams.push_back(&cam);
      }
      cam = &intro.AddComponent<StartCam>();
    });
  }
  // Runs to `seconds`, counting the fades that began on the way.
  void RunCountingFades(double seconds) {
    while (sceneTime() < seconds - 1e-9) {
      const bool before = controller->fadeImg->activeSelf();
      Frames(1);
      if (!before && controller->fadeImg->activeSelf()) ++fades;
    }
  }
  std::vector<bool> Active(const std::vector<GameObject*>& list) const {
    std::vector<bool> out;
    for (GameObject* o : list) out.push_back(o->activeSelf());
    return out;
  }

  play* controller = nullptr;
  StartCam* cam = nullptr;
  std::vector<GameObject*> steps, cams;
  int fades = 0;
};

using Flags = std::vector<bool>;

TEST_F(StartCamTest, SwitchesCamerasAndCountdownEveryOneAndAHalfSeconds) {
  BuildIntro();
  struct Mark {
    double at;
    Flags cameras, countdown;
    bool introOn;
    int fades;
  } marks[] = {
      {0.0, {true, false, false}, {true, false, false, false}, true, 0},
      {1.48, {true, false, false}, {true, false, false, false}, true, 0},
      {1.51, {false, true, false}, {false, true, false, false}, true, 1},
      {2.98, {false, true, false}, {false, true, false, false}, true, 1},
      {3.01, {false, false, true}, {false, false, true, false}, true, 2},
      {4.48, {false, false, true}, {false, false, true, false}, true, 2},
      {4.51, {false, false, true}, {false, false, false, true}, false, 3},
  };
  for (const Mark& m : marks) {
    RunCountingFades(m.at);
    SCOPED_TRACE("at " + std::to_string(m.at) + " s");
    EXPECT_EQ(Active(cams), m.cameras);
    EXPECT_EQ(Active(steps), m.countdown);
    EXPECT_EQ(cam->gameObject().activeSelf(), m.introOn);
    EXPECT_EQ(fades, m.fades);
  }
  EXPECT_EQ(cam->i, 2);
  // The rivals are released 1.2 s after the intro ends; that also hides the last step.
  RunCountingFades(5.68);
  EXPECT_FALSE(controller->levelStarted);
  RunCountingFades(5.71);
  EXPECT_TRUE(controller->levelStarted);
  EXPECT_FALSE(steps[3]->activeSelf());
  RunCountingFades(12);
  EXPECT_EQ(fades, 3);
}

TEST_F(StartCamTest, AMissingCountdownStepStopsTheIntroThere) {
  BuildIntro(/*countdownSteps=*/2);
  RunCountingFades(8);
  // 1.5 s: step 0 -> 1 as usual; 3.0 s: no step 2, so the switch stops half-way.
  EXPECT_EQ(Active(cams), (Flags{false, false, false}));
  EXPECT_EQ(Active(steps), (Flags{false, false}));
  EXPECT_EQ(fades, 2);
  EXPECT_TRUE(cam->gameObject().activeSelf());
  EXPECT_FALSE(controller->levelStarted);  // the rivals are never started
  EXPECT_TRUE(Logged("321 has no child 2"));
}

TEST_F(StartCamTest, WithoutARaceControllerTheCamerasStillSwitch) {
  BuildIntro();
  world.activeScene();  // the controller goes: the intro has no one to fade for
  GameObject::DestroyImmediate(&controller->gameObject());
  controller = nullptr;
  RunTo(5);
  EXPECT_EQ(Active(steps), (Flags{false, false, false, true}));
  EXPECT_FALSE(cam->gameObject().activeSelf());
  EXPECT_TRUE(Logged("StartCam: no race controller to start the rivals"));
}

}  // namespace
}  // namespace game::testing
