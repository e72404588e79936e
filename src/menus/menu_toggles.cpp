/*
 * Button handlers that swap icons and mute or unmute audio sources. A `volumed` handler touches
 * icons and nothing else, while the `music` and `sounds` handlers each update four things
 * together: a static flag, the source volumes, an off icon and a stored preference. The flags are
 * static, so they belong to the class and outlive any one component. The two helpers skip null
 * pointers, so a menu may leave slots unassigned.
 */
#include "menus/menu_toggles.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/static_fields.h"
#include "platform/prefs/player_prefs.h"

namespace game {

using engine::GameObject;

bool music::musictest = false;
bool sounds::soundtest = false;

namespace {
// Both flags are registered by address during static initialization. The && stops at the first
// failure, so "sounds.soundtest" is registered only if "music.musictest" succeeded.
const bool kStaticsRegistered = engine::StaticFieldRegistry::Register("music.musictest", &music::musictest) &&
                                engine::StaticFieldRegistry::Register("sounds.soundtest", &sounds::soundtest);

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void SetVolume(engine::AudioSource* s, float v) {
  if (s) s->volume = v;
}
}  // namespace

// The table is built on the first call and reused afterwards. Its entries are plain strings, so
// renaming a method or field in C++ leaves the registered name as it was.
const engine::ClassInfo& volumed::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<volumed>("volumed")
                                                      .Op("sonbtn", &volumed::sonbtn)
                                                      .Op("soffbtn", &volumed::soffbtn)
                                                      .Op("monbtn", &volumed::monbtn)
                                                      .Op("moffbtn", &volumed::moffbtn)
                                                      .Field("son", &volumed::son)
                                                      .Field("soff", &volumed::soff)
                                                      .Field("mon", &volumed::mon)
                                                      .Field("moff", &volumed::moff));
  return info;
}

// Hides the pressed icon and reveals its counterpart; `soffbtn` is the exact reverse. No volume,
// flag or preference changes here.
void volumed::sonbtn() {
  Show(son, false);
  Show(soff, true);
}
void volumed::soffbtn() {
  Show(son, true);
  Show(soff, false);
}
void volumed::monbtn() {
  Show(mon, false);
  Show(moff, true);
}
void volumed::moffbtn() {
  Show(mon, true);
  Show(moff, false);
}

const engine::ClassInfo& music::StaticClass() {
  (void)kStaticsRegistered;
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<music>("music")
                                                      .Op("MusicON", &music::MusicON)
                                                      .Op("MusicOFF", &music::MusicOFF)
                                                      .Field("BG", &music::BG)
                                                      .Field("moff", &music::moff));
  return info;
}

// Raises the volume without calling Play, so it relies on BG having been started elsewhere.
void music::MusicON() {
  musictest = true;
  SetVolume(BG, 1.0f);
  Show(moff, false);
  engine::PlayerPrefs::SetInt("music", 1);
}

void music::MusicOFF() {
  musictest = false;
  Show(moff, true);
  SetVolume(BG, 0.0f);
  engine::PlayerPrefs::SetInt("music", 0);
}

const engine::ClassInfo& sounds::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<sounds>("sounds")
                                                      .Op("soundON", &sounds::soundON)
                                                      .Op("soundOFF", &sounds::soundOFF)
                                                      .Field("playbutton", &sounds::playbutton)
                                                      .Field("simplebutton", &sounds::simplebutton)
                                                      .Field("soff", &sounds::soff));
  return info;
}

void sounds::soundON() {
  soundtest = true;
  SetVolume(playbutton, 1.0f);
  SetVolume(simplebutton, 1.0f);
  // Play comes after the volume is restored, so this click is heard as confirmation that sound is
  // back on.
  if (simplebutton) simplebutton->Play();
  engine::PlayerPrefs::SetInt("sounds", 1);
  Show(soff, false);
}

// Mutes both sources by volume instead of stopping them, and plays no click, unlike `soundON`.
void sounds::soundOFF() {
  soundtest = false;
  SetVolume(playbutton, 0.0f);
  SetVolume(simplebutton, 0.0f);
  engine::PlayerPrefs::SetInt("sounds", 0);
  Show(soff, true);
}

}  // namespace game
