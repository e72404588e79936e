#pragma once
// The game's sounds, made by code on first use and kept by name, so no sound files are
// needed. The same name always gives the same samples (and the same clip object).
//
// Names: "ClickSound", "Clicked", "EngineLoop" (a seamless loop at idle; raise the source's
// pitch with the revs), "Kick", "Hit", "WinSting", "LoseSting", "SirenLoop", "Coin",
// "CountdownBeep", "CountdownGo", "MusicLoop" (a short chiptune loop), "MenuMusic", "Wind",
// "WrongWay", "UpgradeSound", "GearShift", "TyreRoar" (a seamless road-noise loop). Engines
// are made from their make-up instead (engine_tone.h). An unknown name gives a short default blip under that name
// and a log line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

class SoundLibrary {
 public:
  static AudioClipPtr Get(std::string_view name);
  static bool Has(std::string_view name);       // a generated sound of that name exists
  static std::vector<std::string> Names();      // every generated sound, in a fixed order
};

}  // namespace engine
