// The per-frame "Sounds" rule of both vehicle packages.
#include "platform/audio/audio_source.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "vehicle_fixture.h"

namespace engine {
namespace {

using Fixture = testing::VehicleTest;

// The starting volume 0.37 is neither on nor off, so a controller that leaves the volume alone can
// be told from one that writes 0 or 1.
struct SoundsCase {
  const char* stored;      // "Sounds" as stored; nullptr: absent
  float bikeVolume;        // what the bike controller leaves
  float rivalVolume;       // what an AI controller leaves, starting from 0.37
};

const SoundsCase kCases[] = {
    {"1", 1.0f, 1.0f},
    {"0", 0.0f, 0.0f},
    {"2", 0.0f, 0.37f},   // only 1 means on for the bike; the rivals leave other values alone
    {"-1", 0.0f, 0.37f},
    {nullptr, 0.0f, 0.0f},  // absent reads 0: off on a fresh install
};

class SoundsRule : public testing::VehicleTest, public ::testing::WithParamInterface<SoundsCase> {};

TEST_P(SoundsRule, EachFrameTheListenerFollowsTheSetting) {
  const SoundsCase& c = GetParam();
  // An absent case writes nothing, so it relies on no "Sounds" value being left over when the test
  // starts.
  if (c.stored) PlayerPrefs::SetInt("Sounds", std::stoi(c.stored));
  Build([] {
    GameObject& rival = GameObject::Create("Rival");
    rival.AddComponent<Rigidbody>();
    rival.AddComponent<VehicleController>();
    rival.AddComponent<AIVehicleController>();
  });
  // Set after Build, so the value checked below comes from the one frame that follows.
  AudioListener::volume = 0.37f;
  Frames(1);
  EXPECT_FLOAT_EQ(AudioListener::volume, c.rivalVolume);

  // The rival must be gone before the bike is tested, because both write the same static volume.
  // Resetting first also ends the old world before the new one is constructed. The stored setting
  // carries over to the second half.
  world_.reset();
  world_ = std::make_unique<World>();
  Build([] {
    GameObject& bike = GameObject::Create("Bike");
    bike.AddComponent<Rigidbody>();
    bike.AddComponent<BikeController>();
  });
  // The rival's half may have left 0 or 1 here, so the start value is put back.
  AudioListener::volume = 0.37f;
  Frames(1);
  EXPECT_FLOAT_EQ(AudioListener::volume, c.bikeVolume);
}

INSTANTIATE_TEST_SUITE_P(Values, SoundsRule, ::testing::ValuesIn(kCases));

TEST_F(Fixture, AVolumeSetElsewhereComesBackNextFrameAndTheMusicKeepsIgnoringIt) {
  PlayerPrefs::SetInt("Sounds", 1);
  AudioSource* music = nullptr;
  Build([&] {
    GameObject& m = GameObject::Create("BGM");
    music = &m.AddComponent<AudioSource>();
    music->playOnAwake = false;
    GameObject& bike = GameObject::Create("Bike");
    bike.AddComponent<Rigidbody>();
    bike.AddComponent<BikeController>().music = music;
  });
  Frames(1);
  AudioListener::volume = 0;  // a pause turns it down
  music->ignoreListenerVolume = false;
  // No frame has run since the change, so the controller has not yet overwritten it.
  EXPECT_FLOAT_EQ(AudioListener::volume, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(AudioListener::volume, 1);
  EXPECT_TRUE(music->ignoreListenerVolume);
}

// Rival and bike share one world here. Only 1 and 0 are stored, values on which their rules agree,
// so the result does not depend on which updates last.
TEST_F(Fixture, SoundSwitchedOffMidRaceIsHeardOffInTheNextFrame) {
  PlayerPrefs::SetInt("Sounds", 1);
  Build([] {
    GameObject& rival = GameObject::Create("Rival");
    rival.AddComponent<Rigidbody>();
    rival.AddComponent<VehicleController>();
    rival.AddComponent<AIVehicleController>();
    GameObject& bike = GameObject::Create("Bike");
    bike.AddComponent<Rigidbody>();
    bike.AddComponent<BikeController>();
  });
  Frames(2);
  EXPECT_FLOAT_EQ(AudioListener::volume, 1);
  // Nothing but the stored value changes, so the controllers must read it again each frame; one
  // read at start would leave the volume at 1.
  PlayerPrefs::SetInt("Sounds", 0);
  Frames(1);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0);
  PlayerPrefs::SetInt("Sounds", 1);
  Frames(1);
  EXPECT_FLOAT_EQ(AudioListener::volume, 1);
}

}  // namespace
}  // namespace engine
