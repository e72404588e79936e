/*
 * Gives each riders' test fresh settings, log, audio and game state, and builds small scenes whose
 * time the test advances frame by frame. The constructor resets the shared global state before the
 * test body runs, and the destructor releases it again. Build creates the scene, runs one frame
 * and notes the time; RunTo measures from that mark, so Build has to come first.
 */
#include "riders/riders_fixture.h"

#include "platform/audio/audio_listener.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/bike_controller.h"

namespace game::testing {

RidersTest::RidersTest() : prefs_(engine::PrefsStore::InMemory()) {
  engine::PlayerPrefs::SetStore(prefs_.get());
  engine::LogSink::Instance().Clear();
  engine::AudioListener::Reset();
  GameManager::ResetForNewRun();
}

RidersTest::~RidersTest() {
  // The global pointer is cleared while prefs_ still exists, because the store is freed right
  // after this body.
  engine::PlayerPrefs::SetStore(nullptr);
  GameManager::ResetForNewRun();
}

void RidersTest::Build(const std::function<void()>& build) {
  world.BuildScene("riders fixture", [&](engine::Scene&) { build(); });
  world.RunFrames(1);  // the components start
  startTime_ = engine::Time::time;
}

void RidersTest::UseFrameSeconds(double seconds) { world.simulatedClock()->SetFrameSeconds(seconds); }

// The small slack avoids an extra frame when summed frame times fall a hair short of the target. A
// time already passed runs nothing.
void RidersTest::RunTo(double seconds) {
  while (sceneTime() < seconds - 1e-9) world.RunFrames(1);
}

engine::GameObject& MakeBike(const std::string& name, bool withBody, bool gravity) {
  engine::GameObject& bike = engine::GameObject::Create(name);
  if (withBody) {
    auto& body = bike.AddComponent<engine::Rigidbody>();
    body.mass = 200;
    body.useGravity = gravity;
    auto& box = bike.AddComponent<engine::BoxCollider>();
    box.size = {0.5f, 0.8f, 1.9f};
    // The box spans heights 0.4 to 1.2, so it does not reach down to the bike's origin.
    box.center = {0, 0.8f, 0};
  }
  bike.AddComponent<engine::BikeController>();
  return bike;
}

engine::BikeController& ControllerOf(engine::GameObject& bike) { return *bike.GetComponent<engine::BikeController>(); }
// Only valid for a bike made with withBody, since the result is dereferenced unchecked.
engine::Rigidbody& BodyOf(engine::GameObject& bike) { return *bike.GetComponent<engine::Rigidbody>(); }

engine::GameObject& MakeFloor() {
  engine::GameObject& floor = engine::GameObject::Create("Floor");
  // The slab is 1 thick, so its centre at -0.5 puts the top at 0.
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>().size = {200, 1, 200};
  return floor;
}

}  // namespace game::testing
