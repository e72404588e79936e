/*
 * Builds named sounds from oscillators and noise instead of recordings. Each recipe lays notes
 * into a float buffer or fills it sample by sample, then filters and levels it where needed. A
 * table ties names to recipes; Get turns a recipe into a clip and caches it, rendering short
 * sounds at once and leaving the long loops until they are first mixed. One mutex guards the
 * cache.
 */
#include "platform/audio/sound_library.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "platform/audio/sound_synth.h"
#include "platform/core/log.h"

namespace engine {

namespace {

using namespace synth;
using Recipe = std::vector<float> (*)();

constexpr double kTwoPi = 6.283185307179586;

std::vector<float> MakeClick() {
  std::vector<float> b;
  Noise n(11);
  AddNote(b, {0, 0.035f, 2000, 0, 0.6f, Wave::Sine, 0.001f, 0.01f, 110}, n);
  AddNote(b, {0, 0.008f, 0, 0, 0.25f, Wave::Noise, 0.0005f, 0.004f, 0}, n);
  Normalize(b, 0.6f);
  return b;
}

std::vector<float> MakeClicked() {
  std::vector<float> b;
  Noise n(12);
  AddNote(b, {0, 0.045f, 1000, 0, 0.3f, Wave::Square, 0.002f, 0.01f, 20}, n);
  // Starts at 0.045 s, just as the first tone ends, so the two sound as one step up from 1000 to
  // 1500 Hz.
  AddNote(b, {0.045f, 0.06f, 1500, 0, 0.3f, Wave::Square, 0.002f, 0.02f, 20}, n);
  Normalize(b, 0.5f);
  return b;
}

// One second at idle: every part is a whole number of cycles per second, so it loops
// without a seam at any pitch.
std::vector<float> MakeEngineLoop() {
  std::vector<float> b(SamplesFor(1.0f));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(kTwoPi * 55.0 * k * t + 0.7 * k) / k;
    // Swings the level between 0.65 and 1.35 twenty times a second. Like the harmonics of 55 Hz
    // above, it must stay a whole number of Hz for the one-second loop to close.
    double firing = 1.0 + 0.35 * std::sin(kTwoPi * 20.0 * t);
    b[i] = static_cast<float>(v * firing);
  }
  Normalize(b, 0.7f);
  return b;
}

std::vector<float> MakeKick() {
  std::vector<float> b;
  Noise n(21);
  AddNote(b, {0, 0.25f, 160, 45, 0.9f, Wave::Sine, 0.001f, 0.03f, 14}, n);
  AddNote(b, {0, 0.04f, 0, 0, 0.4f, Wave::Noise, 0.0005f, 0.01f, 60}, n);
  Normalize(b, 0.85f);
  return b;
}

std::vector<float> MakeHit() {
  std::vector<float> b;
  Noise n(22);
  AddNote(b, {0, 0.3f, 0, 0, 0.8f, Wave::Noise, 0.001f, 0.05f, 18}, n);
  AddNote(b, {0, 0.2f, 220, 80, 0.6f, Wave::Sine, 0.001f, 0.03f, 12}, n);
  // Filters both layers together, and before Normalize, because the filter takes level away.
  LowPass(b, 3000);
  Normalize(b, 0.85f);
  return b;
}

std::vector<float> MakeWinSting() {
  std::vector<float> b;
  Noise n(31);
  const int arp[] = {3, 7, 10};  // C5 E5 G5
  for (int i = 0; i < 3; ++i) AddNote(b, {0.12f * i, 0.12f, NoteHz(arp[i]), 0, 0.3f, Wave::Square, 0.003f, 0.02f, 0, 0.5f}, n);
  // The chord C6 G5 E5, over a C4, starts at 0.36 s, when the three 0.12 s arpeggio notes are
  // done, and ends the sting at 1.26 s.
  for (int s : {15, 10, 7}) AddNote(b, {0.36f, 0.9f, NoteHz(s), 0, 0.22f, Wave::Square, 0.003f, 0.3f, 1.5f, 0.25f}, n);
  AddNote(b, {0.36f, 0.9f, NoteHz(-9), 0, 0.35f, Wave::Triangle, 0.003f, 0.3f, 1.5f}, n);
  Normalize(b, 0.75f);
  return b;
}

std::vector<float> MakeLoseSting() {
  std::vector<float> b;
  Noise n(32);
  const int fall[] = {-2, -3, -4};  // G4 F#4 F4
  for (int i = 0; i < 3; ++i) AddNote(b, {0.25f * i, 0.25f, NoteHz(fall[i]), 0, 0.3f, Wave::Square, 0.003f, 0.04f, 0, 0.5f}, n);
  AddNote(b, {0.75f, 0.9f, NoteHz(-5), NoteHz(-6), 0.3f, Wave::Square, 0.003f, 0.4f, 1.2f, 0.5f}, n);
  AddNote(b, {0.75f, 0.9f, NoteHz(-29), 0, 0.35f, Wave::Triangle, 0.003f, 0.4f, 1.2f}, n);
  Normalize(b, 0.75f);
  return b;
}

// Two seconds, rising and falling between 650 and 1000 Hz; the phase covers a whole
// number of cycles (1650), so the loop has no seam.
std::vector<float> MakeSirenLoop() {
  std::vector<float> b(SamplesFor(2.0f));
  double phase = 0;
  Noise n(41);
  for (size_t i = 0; i < b.size(); ++i) {
    double u = static_cast<double>(i) / static_cast<double>(b.size());  // 0..1 over the loop
    // Runs from -1 up to 1 and back, so f is 650 at u = 0, 825 at 0.25, 1000 at 0.5 and falls to
    // 650 again.
    double tri = u < 0.5 ? 4.0 * u - 1.0 : 3.0 - 4.0 * u;
    double f = 825.0 + 175.0 * tri;
    b[i] = 0.7f * Oscillator(Wave::Sine, phase, 0.5f, n) + 0.3f * Oscillator(Wave::Triangle, phase * 2.0, 0.5f, n);
    // Phase is in cycles and summed step by step, as f × t would give the wrong pitch while f
    // changes. The average of 825 Hz over 2 s makes the 1650 cycles; doubling the phase for the
    // triangle wave keeps its count whole too.
    phase += f / kRate;
  }
  Normalize(b, 0.6f);
  return b;
}

std::vector<float> MakeCoin() {
  std::vector<float> b;
  Noise n(51);
  AddNote(b, {0, 0.07f, NoteHz(14), 0, 0.4f, Wave::Square, 0.002f, 0.005f, 0}, n);
  AddNote(b, {0.07f, 0.3f, NoteHz(19), 0, 0.4f, Wave::Square, 0.002f, 0.08f, 8}, n);
  Normalize(b, 0.6f);
  return b;
}

std::vector<float> MakeCountdownBeep() {
  std::vector<float> b;
  Noise n(61);
  AddNote(b, {0, 0.18f, 880, 0, 0.6f, Wave::Sine, 0.003f, 0.04f, 0}, n);
  return b;
}

std::vector<float> MakeCountdownGo() {
  std::vector<float> b;
  Noise n(62);
  AddNote(b, {0, 0.45f, 1760, 0, 0.6f, Wave::Sine, 0.003f, 0.15f, 2}, n);
  return b;
}

// An 8-second chiptune loop at 120 beats a minute: arpeggiated chords, a bass line and
// drums on sixteenth-note steps. Every note ends before the loop does.
std::vector<float> MakeChiptune(const int (&chords)[4][4], const int (&bass)[4], float duty, uint32_t seed) {
  constexpr float kStep = 0.125f;  // a sixteenth
  // The full 8 s, 4 bars × 16 steps × 0.125 s, which must match EightSeconds. The last lead note
  // starts at 7.875 s and lasts 0.1125 s, so it ends at 7.9875 s; a note running past 8 s would
  // break the loop.
  std::vector<float> b = Silence(8.0f);
  Noise n(seed);
  const int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 2};
  for (int bar = 0; bar < 4; ++bar) {
    for (int step = 0; step < 16; ++step) {
      float t = (bar * 16 + step) * kStep;
      // The eight-step pattern plays twice a bar. In the first bar of MakeMusicLoop, step 3 picks
      // index 3, the 12, an octave above the root A4.
      AddNote(b, {t, kStep * 0.9f, NoteHz(chords[bar][pattern[step % 8]]), 0, 0.16f, Wave::Square, 0.002f, 0.03f, 4, duty},
              n);
      if (step % 2 == 0) {
        // The bass plays on every second step, by turns root and octave: a root of -24 gives A2 on
        // step 0 and -12, A3, on step 2.
        int root = bass[bar] + (step % 4 == 2 ? 12 : 0);
        AddNote(b, {t, kStep * 1.8f, NoteHz(root), 0, 0.3f, Wave::Triangle, 0.002f, 0.03f, 0}, n);
        AddNote(b, {t, 0.03f, 0, 0, 0.08f, Wave::Noise, 0.001f, 0.02f, 80}, n);  // hat
      }
      if (step % 8 == 0) AddNote(b, {t, 0.15f, 150, 50, 0.5f, Wave::Sine, 0.001f, 0.03f, 18}, n);  // kick
      if (step % 8 == 4) AddNote(b, {t, 0.12f, 0, 0, 0.22f, Wave::Noise, 0.001f, 0.04f, 25}, n);  // snare
    }
  }
  Normalize(b, 0.8f);
  return b;
}

std::vector<float> MakeMusicLoop() {
  static const int chords[4][4] = {{0, 3, 7, 12}, {-4, 0, 3, 8}, {3, 7, 10, 15}, {-2, 2, 5, 10}};  // Am F C G
  static const int bass[4] = {-24, -28, -21, -26};
  return MakeChiptune(chords, bass, 0.5f, 71);
}

std::vector<float> MakeMenuMusic() {
  // The same four chords and bass roots as MakeMusicLoop, started from C; each bass entry must
  // keep its place beside its chord.
  static const int chords[4][4] = {{3, 7, 10, 15}, {-2, 2, 5, 10}, {0, 3, 7, 12}, {-4, 0, 3, 8}};  // C G Am F
  static const int bass[4] = {-21, -26, -24, -28};
  return MakeChiptune(chords, bass, 0.25f, 72);
}

std::vector<float> MakeWind() {
  std::vector<float> b(SamplesFor(4.5f));
  Noise n(81);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    b[i] = n.Next() * static_cast<float>(0.6 + 0.4 * std::sin(kTwoPi * t / 4.5));
  }
  LowPass(b, 350);
  LowPass(b, 700);
  // The seam comes after the filters, since a filter run later would start cold at the first
  // sample and bring the join back. The level is set last, on the finished loop.
  MakeSeamless(b, 0.5f);
  Normalize(b, 0.5f);
  return b;
}

std::vector<float> MakeWrongWay() {
  std::vector<float> b;
  Noise n(91);
  AddNote(b, {0, 0.15f, 330, 0, 0.4f, Wave::Square, 0.003f, 0.03f, 0, 0.25f}, n);
  AddNote(b, {0.25f, 0.15f, 330, 0, 0.4f, Wave::Square, 0.003f, 0.03f, 0, 0.25f}, n);
  Normalize(b, 0.6f);
  return b;
}

std::vector<float> MakeUpgrade() {
  std::vector<float> b;
  Noise n(101);
  const int arp[] = {15, 19, 22, 27};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) AddNote(b, {0.06f * i, 0.3f, NoteHz(arp[i]), 0, 0.3f, Wave::Triangle, 0.002f, 0.1f, 6}, n);
  Normalize(b, 0.6f);
  return b;
}

std::vector<float> MakeGearShift() {
  // A dry mechanical clunk: a low knock with a short rattle of noise on top.
  std::vector<float> b;
  Noise n(111);
  AddNote(b, {0, 0.09f, 95, 60, 0.6f, Wave::Sine, 0.001f, 0.03f, 30}, n);
  AddNote(b, {0, 0.05f, 0, 0, 0.25f, Wave::Noise, 0.0005f, 0.02f, 60}, n);
  LowPass(b, 2500);
  Normalize(b, 0.6f);
  return b;
}

std::vector<float> MakeTyreRoar() {
  // Road noise under the tyres: broadband rumble, low-passed twice, looped without a seam.
  std::vector<float> b(SamplesFor(3.0f));
  Noise n(121);
  for (float& v : b) v = n.Next();
  LowPass(b, 500);
  LowPass(b, 900);
  // Takes 0.4 s off, leaving the 2.6 s that TyreRoarLength declares.
  MakeSeamless(b, 0.4f);
  Normalize(b, 0.5f);
  return b;
}

std::vector<float> MakeDefault() {
  std::vector<float> b;
  Noise n(1);
  AddNote(b, {0, 0.12f, 660, 0, 0.3f, Wave::Sine, 0.003f, 0.04f, 0}, n);
  return b;
}

struct Entry {
  const char* name;
  Recipe make;
  // The made sound's length in samples, for the long loops: they are made when first mixed
  // (a headless run never does). Null: made at once.
  size_t (*length)() = nullptr;
};

// These must give the exact sample count of their recipes: the clip gets its length from here
// before its samples exist, so changing a recipe's duration or seam means changing its function
// too.
size_t OneSecond() { return SamplesFor(1.0f); }
size_t TwoSeconds() { return SamplesFor(2.0f); }
size_t EightSeconds() { return SamplesFor(8.0f); }
size_t WindLength() { return SamplesFor(4.5f) - SamplesFor(0.5f); }       // less the seam's overlap
size_t TyreRoarLength() { return SamplesFor(3.0f) - SamplesFor(0.4f); }

// Entries without a third member have a null length and are rendered inside the first Get.
const Entry kSounds[] = {
    {"ClickSound", MakeClick},       {"Clicked", MakeClicked},     {"EngineLoop", MakeEngineLoop, OneSecond},
    {"Kick", MakeKick},              {"Hit", MakeHit},             {"WinSting", MakeWinSting},
    {"LoseSting", MakeLoseSting},    {"SirenLoop", MakeSirenLoop, TwoSeconds}, {"Coin", MakeCoin},
    {"CountdownBeep", MakeCountdownBeep}, {"CountdownGo", MakeCountdownGo}, {"MusicLoop", MakeMusicLoop, EightSeconds},
    {"MenuMusic", MakeMenuMusic, EightSeconds}, {"Wind", MakeWind, WindLength}, {"WrongWay", MakeWrongWay},
    {"UpgradeSound", MakeUpgrade},   {"GearShift", MakeGearShift}, {"TyreRoar", MakeTyreRoar, TyreRoarLength},
};

const Entry* FindRecipe(std::string_view name) {
  for (const Entry& e : kSounds)
    if (name == e.name) return &e;
  return nullptr;
}

// Made on first call, as the cache below is, so a Get from another file's static initializer still
// finds them built.
std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
  static std::map<std::string, AudioClipPtr, std::less<>> c;
  return c;
}

}  // namespace

// The lock is held through the rendering, so two threads asking for one name share one clip. An
// unknown name is cached under itself too, so its warning comes once and later calls return the
// same blip.
AudioClipPtr SoundLibrary::Get(std::string_view name) {
  std::lock_guard<std::mutex> lock(CacheMutex());
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const Entry* recipe = FindRecipe(name);
  if (!recipe)
    Debug::LogWarning("SoundLibrary: no sound named \"" + std::string(name) + "\"; playing a short default blip instead");
  AudioClipPtr clip = recipe && recipe->length
                          ? AudioClip::Deferred(std::string(name), recipe->length(), recipe->make)
                          : AudioClip::Create(std::string(name), recipe ? recipe->make() : MakeDefault());
  cache.emplace(std::string(name), clip);
  return clip;
}

// Asks the fixed table, not the cache, so a name that Get answered with the blip still gives
// false. It takes no lock, as the table is const.
bool SoundLibrary::Has(std::string_view name) { return FindRecipe(name) != nullptr; }

std::vector<std::string> SoundLibrary::Names() {
  std::vector<std::string> out;
  for (const Entry& e : kSounds) out.emplace_back(e.name);
  return out;
}

}  // namespace engine
