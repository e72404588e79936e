#include "menus/sound_toggle.h"

#include "core/saved_prefs.h"
#include "menus/menu_script.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"

namespace game {

namespace {
const char* kSoundOn = "\xef\x80\xa8  SOUND ON";    // volume up
const char* kSoundOff = "\xef\x80\xa6  SOUND OFF";  // volume off
}  // namespace

const engine::ClassInfo& SoundToggle::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<SoundToggle>("SoundToggle").Op("Toggle", &SoundToggle::Toggle));
  return info;
}

void SoundToggle::Start() { Show(); }

// The settings panel can switch sound too; the label follows whichever did it last.
void SoundToggle::Update() { Show(); }

void SoundToggle::Show() {
  int on = SavedRules::IsOn("Sounds") ? 1 : 0;
  if (on == shown_ || !label) return;
  shown_ = on;
  label->text = on ? kSoundOn : kSoundOff;
}

void SoundToggle::Toggle() {
  if (!menu) {
    engine::Debug::LogError("SoundToggle on " + gameObject().name() + ": menu is not set");
    return;
  }
  menu->SoundSet(!SavedRules::IsOn("Sounds"));
  Show();
}

}  // namespace game
