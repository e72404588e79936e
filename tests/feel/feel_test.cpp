// The race's feel on the simulated clock: the view widens and the streaks show with speed,
// and a rider going down flashes the screen, names who fell, fades, and throws sparks.
#include <gtest/gtest.h>

#include "feel/finish_burst.h"
#include "feel/knockdown_flash.h"
#include "feel/off_road_dust.h"
#include "platform/physics/box_collider.h"
#include "feel/speed_feel.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/ui/ui_factory.h"

namespace game {
namespace {

using engine::GameObject;

// Runs four race effects on a simulated clock and checks what they leave on the camera, the UI and
// the particle systems. The fixture builds a scene with a camera and a full-canvas panel, and a
// test adds one effect component to that panel. Game state reaches the component through callbacks
// that capture the test's locals by reference. A test therefore changes a local, runs the world
// and reads the result, and those locals must outlive the frames that use them.
class FeelTest : public ::testing::Test {
 protected:
  FeelTest() {
    world.BuildScene("feel", [this](engine::Scene&) {
      engine::ScreenSize::Set(1280, 720);
      camera = &GameObject::Create("Main Camera").AddComponent<engine::Camera>();
      engine::Canvas& canvas = engine::ui::CreateCanvas("Canvas");
      layer = &engine::ui::CreatePanel("Feel", canvas.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
    });
  }
  engine::World world;
  engine::Camera* camera = nullptr;
  GameObject* layer = nullptr;
};

TEST_F(FeelTest, TheViewWidensAndStreaksShowOnlyAtSpeed) {
  float speed = 0;
  auto& feel = layer->AddComponent<SpeedFeel>();
  feel.camera = camera;
  feel.speedFraction = [&] { return speed; };
  // Read before any frame runs, so the later widening is measured from the camera's starting
  // value.
  const float base = camera->fieldOfView;
  world.RunFor(1.0);
  EXPECT_FLOAT_EQ(camera->fieldOfView, base);
  EXPECT_EQ(feel.linesAlpha(), 0);
  speed = 0.5f;  // below where the streaks start
  world.RunFor(3.0);
  // At speed 0.5 half of the extra view is due. Three seconds and a tolerance of 0.1 leave room
  // for a view that approaches its target gradually.
  EXPECT_NEAR(camera->fieldOfView, base + feel.extraFieldOfView * 0.5f, 0.1f);
  EXPECT_EQ(feel.linesAlpha(), 0);
  speed = 1.0f;
  world.RunFor(3.0);
  EXPECT_NEAR(camera->fieldOfView, base + feel.extraFieldOfView, 0.1f);
  EXPECT_GT(feel.linesAlpha(), 0.3f);
  int streaks = 0;
  // The test puts nothing else under the panel, so its children must all be streak images and
  // their number must match lineCount.
  for (engine::Transform* child : layer->transform().children()) {
    auto* image = child->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->raycastTarget) << "streaks never take a touch";
    ++streaks;
  }
  EXPECT_EQ(streaks, feel.lineCount);
  speed = 0;
  world.RunFor(3.0);
  EXPECT_NEAR(camera->fieldOfView, base, 0.1f);
}

TEST_F(FeelTest, ARiderGoingDownFlashesNamesWhoFellAndFades) {
  engine::Image& flash = engine::ui::CreateImage("Flash", layer->transform(), {0, 0}, {1280, 720});
  engine::Text& caption = engine::ui::CreateLabel("Caption", layer->transform(), "", {0, 0}, {600, 80}, 48);
  GameObject& sparksObject = GameObject::Create("Sparks");
  auto& sparks = sparksObject.AddComponent<engine::ParticleSystem>();
  sparks.playOnAwake = false;
  // With play on awake and emission both off, any particle counted later was thrown by the
  // knockdown itself.
  sparks.emissionEnabled = false;
  GameObject& rivalBike = GameObject::Create("Rival");
  // Away from the origin, so the later check on x shows that the sparks were moved to the fallen
  // bike.
  rivalBike.transform().SetPosition({10, 0, 5});
  bool playerDown = false, rivalDown = false;
  auto& knock = layer->AddComponent<KnockdownFlash>();
  knock.flash = &flash;
  knock.caption = &caption;
  knock.sparks = &sparks;
  // The player's entry gives no transform, and its last field picks the "YOU'RE DOWN!" caption.
  knock.Watch({[&] { return playerDown; }, [] { return nullptr; }, true});
  knock.Watch({[&] { return rivalDown; }, [&] { return &rivalBike.transform(); }, false});
  world.RunFor(0.5);
  EXPECT_EQ(flash.color.a, 0);
  EXPECT_FALSE(caption.gameObject().activeSelf());

  rivalDown = true;
  world.Frame();
  EXPECT_EQ(knock.knockdowns(), 1);
  EXPECT_EQ(caption.text, "RIVAL DOWN!");
  EXPECT_GT(flash.color.a, 0);
  EXPECT_GT(sparks.particleCount(), 0);
  EXPECT_NEAR(sparks.transform().position().x, 10, 1e-3f);
  world.RunFor(0.5);
  EXPECT_EQ(flash.color.a, 0) << "the flash is brief";
  EXPECT_TRUE(caption.gameObject().activeSelf()) << "the caption stays long enough to read";
  // About two seconds after the fall, the caption must be gone too.
  world.RunFor(1.5);
  EXPECT_FALSE(caption.gameObject().activeSelf());
  // rivalDown is still true here, so a count taken from the state instead of its change would have
  // grown by now.
  world.RunFor(1.0);
  EXPECT_EQ(knock.knockdowns(), 1) << "staying down is one knockdown";

  // The rival stays down as well, so the count of 2 and the new caption come from the player's
  // change alone.
  playerDown = true;
  world.Frame();
  EXPECT_EQ(caption.text, "YOU'RE DOWN!");
  EXPECT_GT(flash.color.r, flash.color.g) << "red for the player";
  EXPECT_EQ(knock.knockdowns(), 2);
}

TEST_F(FeelTest, TheFinishBurstsOnceAndItsCaptionFades) {
  engine::Text& caption = engine::ui::CreateLabel("Finish", layer->transform(), "FINISH!", {0, 0}, {600, 120}, 96);
  GameObject& confettiObject = GameObject::Create("Confetti");
  auto& confetti = confettiObject.AddComponent<engine::ParticleSystem>();
  confetti.playOnAwake = false;
  confetti.emissionEnabled = false;
  bool finished = false;
  auto& burst = layer->AddComponent<FinishBurst>();
  burst.caption = &caption;
  burst.confetti = &confetti;
  burst.finished = [&] { return finished; };
  // The label is created with its text already set, and the burst has to keep it hidden until the
  // finish.
  world.RunFor(1.0);
  EXPECT_FALSE(caption.gameObject().activeSelf());
  EXPECT_EQ(confetti.particleCount(), 0);
  finished = true;
  world.Frame();
  EXPECT_TRUE(burst.fired());
  EXPECT_TRUE(caption.gameObject().activeSelf());
  EXPECT_GT(confetti.particleCount(), 0);
  world.RunFor(burst.seconds + 0.1);
  EXPECT_FALSE(caption.gameObject().activeSelf());
  world.RunFor(3.0);
  EXPECT_FALSE(caption.gameObject().activeSelf()) << "once a race";
}

TEST_F(FeelTest, DustFliesOnlyOffTheRoadAndOnlyAtSpeed) {
  auto ground = [](const char* name, float x) {
    GameObject& g = GameObject::Create(name);
    // A box one unit high centred at -0.5 has its top at y = 0, the bike's height. Ten units wide,
    // the road covers x from -5 to 5 and the terrain from 15 to 25.
    g.transform().SetPosition({x, -0.5f, 0});
    g.AddComponent<engine::BoxCollider>().size = {10, 1, 10};
  };
  ground("Road 3", 0);
  ground("Terrain 2,1", 20);
  GameObject& bike = GameObject::Create("Bike");
  GameObject& dustObject = GameObject::Create("Dust");
  auto& dust = dustObject.AddComponent<engine::ParticleSystem>();
  dust.playOnAwake = false;
  float speed = 60;
  auto& offRoad = layer->AddComponent<OffRoadDust>();
  offRoad.dust = &dust;
  offRoad.bike = [&] { return &bike.transform(); };
  offRoad.speedKmh = [&] { return speed; };
  world.RunFor(0.5);
  EXPECT_FALSE(offRoad.offRoad());
  EXPECT_FALSE(dust.isEmitting()) << "no dust on the road";
  bike.transform().SetPosition({20, 0, 0});
  world.RunFor(0.5);
  EXPECT_TRUE(offRoad.offRoad());
  EXPECT_TRUE(dust.isEmitting());
  EXPECT_GT(dust.particleCount(), 0);
  speed = 2;  // rolling to a stop on the grass
  // The bike is still on the terrain, so the low speed alone must stop the dust. Emission is
  // checked and not the particle count, because particles already thrown may still be alive.
  world.RunFor(0.2);
  EXPECT_FALSE(dust.isEmitting());
  speed = 60;
  bike.transform().SetPosition({0, 0, 0});
  world.RunFor(0.5);
  EXPECT_FALSE(dust.isEmitting()) << "back on the road";
}

}  // namespace
}  // namespace game
