/*
 * Checks how the audio service turns its list of entries into playing sources, finds them by name,
 * obeys mute, paces vibration and survives scene loads. Most tests build a menu scene through one
 * helper and then read the service back through its static instance. They address entries by
 * position: 0 is the music, 1 and 2 are button sounds, so the order of the list is part of what is
 * tested. Log text serves as evidence too, which relies on the fixture clearing the log before
 * each test.
 */
#include <gtest/gtest.h>

#include "core/audio_manager.h"
#include "core_test_world.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/device/device_service.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SoundLibrary;

// The service as a menu scene carries it: the music first, then the button sounds.
AudioManager& MakeService(const char* objectName, bool musicOnAwake = true) {
  // The list is filled after AddComponent returns, so the service can make its sources only later
  // in start-up; the tests find them in place once the scene is built.
  auto& m = GameObject::Create(objectName).AddComponent<AudioManager>();
  // The music must stay first, because the background control and KillAllSounds treat entry 0 as
  // the music whatever its name. The null at the end of each entry is the source, filled in by the
  // service.
  m.sounds = {{"Music", SoundLibrary::Get("MenuMusic"), 0.5f, true, musicOnAwake, nullptr},
              {"ClickSound", SoundLibrary::Get("ClickSound"), 1.0f, false, false, nullptr},
              {"Clicked", SoundLibrary::Get("Clicked"), 1.0f, false, false, nullptr}};
  return m;
}

class AudioManagerTest : public testing::CoreWorld {
 protected:
  // Relies on the service having set its static instance by the time BuildScene returns; no frame
  // is run here.
  AudioManager& Scene() {
    world.BuildScene("Menu", [](engine::Scene&) { MakeService("AudioManager"); });
    return *AudioManager::instance;
  }
  int vibrations() { return engine::DeviceService::Instance().vibrationCount(); }
};

// Only entry 0 asks to play on awake, so it alone may be heard after start-up, though all three
// have a source with their own clip, volume and loop setting.
TEST_F(AudioManagerTest, StartUpGivesEachEntryItsSourceAndStartsOnlyThePlayOnAwakeOnes) {
  AudioManager& m = Scene();
  ASSERT_EQ(m.sounds.size(), 3u);
  for (const Sound& s : m.sounds) {
    ASSERT_NE(s.source, nullptr) << s.name;
    EXPECT_EQ(s.source->clip, s.clip);
    EXPECT_FLOAT_EQ(s.source->volume, s.volum);
    EXPECT_EQ(s.source->loop, s.loop);
  }
  EXPECT_TRUE(m.sounds[0].source->isPlaying());
  EXPECT_FALSE(m.sounds[1].source->isPlaying());
  EXPECT_FALSE(m.sounds[2].source->isPlaying());
}

TEST_F(AudioManagerTest, PlayAndStopByName) {
  AudioManager& m = Scene();
  m.Play("ClickSound");
  EXPECT_TRUE(m.sounds[1].source->isPlaying());
  EXPECT_TRUE(Logged("value of s is "));
  m.Stop("ClickSound");
  EXPECT_FALSE(m.sounds[1].source->isPlaying());
}

// The lookup comes before the mute check: a known name is dropped without a log line, not even the
// one Play normally writes, while a misspelt name is still reported. Stop reports unknown names
// under mute as well.
TEST_F(AudioManagerTest, MuteSilencesPlayButAnUnknownNameIsStillReported) {
  AudioManager& m = Scene();
  m.isSoundMute = true;
  m.Play("ClickSound");
  EXPECT_FALSE(m.sounds[1].source->isPlaying());
  EXPECT_EQ(engine::LogSink::Instance().entries().size(), 0u);
  m.Play("Klick");
  EXPECT_TRUE(Logged("Sound Klick not found"));
  m.Stop("Nope");
  EXPECT_TRUE(Logged("Sound Nope not found"));
}

TEST_F(AudioManagerTest, DuplicateNamesActOnTheFirstEntry) {
  world.BuildScene("Menu", [](engine::Scene&) {
    auto& m = GameObject::Create("AudioManager").AddComponent<AudioManager>();
    m.sounds = {{"Music", SoundLibrary::Get("MenuMusic"), 1, true, false, nullptr},
                {"Clicked", SoundLibrary::Get("Clicked"), 1, false, false, nullptr},
                {"Clicked", SoundLibrary::Get("Coin"), 1, false, false, nullptr}};
  });
  AudioManager& m = *AudioManager::instance;
  m.Play("Clicked");
  EXPECT_TRUE(m.sounds[1].source->isPlaying());
  EXPECT_FALSE(m.sounds[2].source->isPlaying());
  // The second entry of that name is started directly on its source, since Play by name cannot
  // reach it; Stop must then leave it running.
  m.sounds[2].source->Play();
  m.Stop("Clicked");
  EXPECT_FALSE(m.sounds[1].source->isPlaying());
  EXPECT_TRUE(m.sounds[2].source->isPlaying());
}

// Mute governs Play by name only; BgController stops and restarts entry 0 regardless.
TEST_F(AudioManagerTest, MusicControlsIgnoreMuteAndKillAllSoundsSparesTheMusic) {
  AudioManager& m = Scene();
  m.isSoundMute = true;
  m.BgController(false);
  EXPECT_FALSE(m.sounds[0].source->isPlaying());
  m.BgController(true);
  EXPECT_TRUE(m.sounds[0].source->isPlaying());
  // Mute has to come off first, or the two button sounds would not start and KillAllSounds would
  // have nothing to stop.
  m.isSoundMute = false;
  m.Play("ClickSound");
  m.Play("Clicked");
  m.KillAllSounds();
  EXPECT_TRUE(m.sounds[0].source->isPlaying());
  EXPECT_FALSE(m.sounds[1].source->isPlaying());
  EXPECT_FALSE(m.sounds[2].source->isPlaying());
}

TEST_F(AudioManagerTest, OneEntryOrNoneNeverFails) {
  world.BuildScene("Menu", [](engine::Scene&) {
    auto& m = GameObject::Create("AudioManager").AddComponent<AudioManager>();
    m.sounds = {{"Music", SoundLibrary::Get("MenuMusic"), 1, true, true, nullptr}};
  });
  AudioManager::instance->KillAllSounds();
  EXPECT_TRUE(AudioManager::instance->sounds[0].source->isPlaying());
  // An empty list is the harder edge: there is no first entry to spare and none to play, so
  // KillAllSounds does nothing harmful and BgController logs instead of indexing.
  AudioManager::instance->sounds.clear();
  AudioManager::instance->KillAllSounds();
  AudioManager::instance->BgController(true);
  EXPECT_TRUE(Logged("no music entry"));
}

// canVibrate acts as a toggle. A call that finds it true only clears it; a call that finds it
// false vibrates and sets it again. Calls 1 to 4 therefore give counts 0, 1, 1, 2. Call 5 clears
// it, and setting it by hand makes call 6 another silent one.
TEST_F(AudioManagerTest, VibrateVibratesEverySecondCallAndASwitchToOnSkipsTheNext) {
  AudioManager& m = Scene();
  m.Vibrate();
  EXPECT_EQ(vibrations(), 0);
  m.Vibrate();
  EXPECT_EQ(vibrations(), 1);
  m.Vibrate();
  EXPECT_EQ(vibrations(), 1);
  m.Vibrate();
  EXPECT_EQ(vibrations(), 2);
  m.Vibrate();  // canVibrate is now false
  m.canVibrate = true;  // the settings switch turned vibration on
  m.Vibrate();
  EXPECT_EQ(vibrations(), 2);
}

// Both scenes carry their own copy, so loading the second brings a rival to the one kept from the
// first. The source pointer taken before the load is used after it, which works only if the first
// copy and its source live on.
TEST_F(AudioManagerTest, TheFirstCopyWinsAcrossSceneLoadsAndItsMusicCarriesOn) {
  world.SetBuildList({{"Menu", [](engine::Scene&) { MakeService("AudioManager"); }},
                      {"Other", [](engine::Scene&) { MakeService("AudioManager"); }}});
  world.LoadScene("Menu");
  world.Frame();
  AudioManager* first = AudioManager::instance;
  ASSERT_NE(first, nullptr);
  engine::AudioSource* music = first->sounds[0].source;
  world.RunFor(1.0);
  float before = music->time();
  EXPECT_GT(before, 0.5f);

  world.LoadScene("Other");
  world.RunFrames(2);
  EXPECT_EQ(world.activeScene().name(), "Other");
  EXPECT_EQ(AudioManager::instance, first);
  // The new scene's copy removed itself; only the kept one is left.
  int copies = 0;
  for (GameObject* o : world.AllObjects())
    if (o->GetComponent<AudioManager>()) ++copies;
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(music->isPlaying());
  // A restarted track would stand at about two frames, far below the time saved after a second of
  // play.
  EXPECT_GT(music->time(), before);  // not restarted
}

}  // namespace
}  // namespace game
