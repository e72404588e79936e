#include "platform/audio/engine_tone.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

#include "platform/audio/sound_synth.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kCyclesPerLoop = 24;  // about 0.8 s at the tone's revs: long enough not to sound looped

// Crank angles (0..720) of the firings in one cycle.
std::vector<double> FiringAngles(const EngineCharacter& e) {
  int n = std::max(1, e.cylinders);
  std::vector<double> angles;
  if (static_cast<int>(e.firingGaps.size()) == n) {
    double at = 0;
    for (float gap : e.firingGaps) {
      angles.push_back(at);
      at += gap;
    }
  } else {
    for (int i = 0; i < n; ++i) angles.push_back(720.0 * i / n);
  }
  return angles;
}

constexpr double kCycleSeconds = 2.0 * 60.0 / kToneRpm;  // two crank turns per four-stroke cycle

size_t ToneLength() { return static_cast<size_t>(std::lround(kCycleSeconds * kCyclesPerLoop * synth::kRate)); }

std::vector<float> MakeTone(const EngineCharacter& e, bool load) {
  using namespace synth;
  const double cycleSeconds = kCycleSeconds;
  const size_t length = ToneLength();
  std::vector<float> buf(length, 0.0f);
  Noise noise(e.seed * 2654435761u + (load ? 17u : 3u));
  const std::vector<double> angles = FiringAngles(e);
  std::vector<float> cylinderGain(angles.size());
  for (float& g : cylinderGain) g = 1.0f - e.roughness * 0.35f * (noise.Next() * 0.5f + 0.5f);

  // A burst: a ringing at the resonance with a fast decay, plus a click of noise at its start.
  // Made once and laid down at every firing with that firing's strength.
  const double resonance = e.resonanceHz * (load ? 1.25 : 0.9);
  const double decayPerSecond = load ? 55.0 : 80.0;
  std::vector<float> burst(static_cast<size_t>(kRate * 5.0 / decayPerSecond));
  for (size_t k = 0; k < burst.size(); ++k) {
    double t = static_cast<double>(k) / kRate;
    double env = std::exp(-decayPerSecond * t) * std::min(1.0, t * 2000.0);
    double ring = std::sin(kTwoPi * resonance * t) + 0.45 * std::sin(kTwoPi * resonance * 2.1 * t);
    double click = noise.Next() * std::exp(-600.0 * t) * (load ? 0.6 : 0.3);
    burst[k] = static_cast<float>(env * ring + click);
  }
  for (int cycle = 0; cycle < kCyclesPerLoop; ++cycle) {
    for (size_t c = 0; c < angles.size(); ++c) {
      auto start = static_cast<size_t>((cycle + angles[c] / 720.0) * cycleSeconds * kRate);
      float gain = cylinderGain[c] * (1.0f - e.roughness * 0.25f * (noise.Next() * 0.5f + 0.5f));
      // Writing round the end of the buffer makes the last bursts ring on into the first
      // samples, as they would when the loop plays again: no seam.
      for (size_t k = 0; k < burst.size(); ++k) buf[(start + k) % length] += gain * burst[k];
    }
  }
  // The crank-rate thump: a low sine at the firing rate, heavier for engines with few cylinders.
  const double firing = angles.size() * kToneRpm / 120.0;
  for (size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / kRate;
    buf[i] += static_cast<float>(e.rumble * 0.6 * std::sin(kTwoPi * firing * t));
    if (load) buf[i] += 0.08f * noise.Next();  // intake roar
  }
  // Filtered as a loop: the filter runs over two laps and the second is kept, so it has no
  // cold start at the seam.
  std::vector<float> twice(buf);
  twice.insert(twice.end(), buf.begin(), buf.end());
  LowPass(twice, load ? 4200.0f : 1600.0f);
  buf.assign(twice.begin() + static_cast<std::ptrdiff_t>(length), twice.end());
  Normalize(buf, load ? 0.8f : 0.55f);
  return buf;
}

}  // namespace

float FiringHz(const EngineCharacter& e, float rpm) { return static_cast<float>(std::max(1, e.cylinders)) * rpm / 120.0f; }

AudioClipPtr EngineToneClip(const EngineCharacter& e, bool underLoad) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr> made;
  std::string name = "EngineTone:" + e.name + (underLoad ? ":load" : ":overrun");
  std::lock_guard<std::mutex> lock(mutex);
  auto it = made.find(name);
  if (it != made.end()) return it->second;
  // Made when first mixed: a headless race only needs its length.
  AudioClipPtr clip = AudioClip::Deferred(name, ToneLength(), [e, underLoad] { return MakeTone(e, underLoad); });
  made[name] = clip;
  return clip;
}

}  // namespace engine
