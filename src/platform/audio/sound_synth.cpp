/*
 * Builds sounds as float sample buffers at kRate. AddNote mixes by adding, so notes may overlap
 * and the sum may pass 1 until Normalize scales it back. The Noise generator is shared by
 * reference and moves on with each noise sample, so the order of noise notes changes the result.
 * MakeSeamless shortens the buffer, so it belongs after the last note has been added.
 */
#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

float Noise::Next() {
  // The three shifts never turn a nonzero state into zero, and the constructor replaces a zero
  // seed, which would otherwise stay zero for good.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
}

size_t SamplesFor(float seconds) { return static_cast<size_t>(std::max(0.0, std::round(static_cast<double>(seconds) * kRate))); }

std::vector<float> Silence(float seconds) { return std::vector<float>(SamplesFor(seconds), 0.0f); }

float Oscillator(Wave w, double phase, float duty, Noise& noise) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
    case Wave::Square: return p < duty ? 1.0f : -1.0f;
    // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back to -1.
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Saw: return static_cast<float>(2.0 * p - 1.0);
    case Wave::Noise: return noise.Next();
  }
  return 0.0f;
}

float NoteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

void AddNote(std::vector<float>& buf, const Note& n, Noise& noise) {
  const size_t first = SamplesFor(n.start);
  const size_t count = SamplesFor(n.duration);
  if (count == 0) return;
  if (buf.size() < first + count) buf.resize(first + count, 0.0f);
  const double dur = n.duration;
  double phase = 0;
  // The sweep and the decay are geometric: one factor per sample instead of a pow and an exp
  // (a race's music is a few million samples).
  const bool sweeps = n.freqEnd > 0;
  // The n-th root of the whole ratio: 440 to 880 Hz over one second multiplies f by 2^(1/44100)
  // per sample, doubling it after 44100 samples.
  const double sweepStep = sweeps ? std::pow(static_cast<double>(n.freqEnd) / n.freq, 1.0 / (dur * kRate)) : 1.0;
  double f = n.freq;
  const double decayStep = n.decay > 0 ? std::exp(-n.decay / kRate) : 1.0;
  double decayed = -1;  // the decay envelope, from the first sample past the attack
  for (size_t i = 0; i < count; ++i, f *= sweepStep) {
    const double t = static_cast<double>(i) / kRate;
    double env = 1.0;
    if (n.attack > 0 && t < n.attack) {
      env = t / n.attack;
    } else if (n.decay > 0) {
      // The attack may end between two samples, so the first value is computed from the exact time
      // past it; later ones only multiply. The envelope is never negative, so -1 can mark "not
      // begun".
      decayed = decayed < 0 ? std::exp(-n.decay * (t - n.attack)) : decayed * decayStep;
      env = decayed;
    }
    const double left = dur - t;
    if (n.release > 0 && left < n.release) env *= std::max(0.0, left / n.release);
    buf[first + i] += static_cast<float>(n.amp * env) * Oscillator(n.wave, phase, n.duty, noise);
    // Phase is summed step by step rather than taken as t * f, which would make the waveform jump
    // while the frequency glides.
    phase += f / kRate;
  }
}

void Normalize(std::vector<float>& buf, float peak) {
  float m = 0;
  for (float s : buf) m = std::max(m, std::fabs(s));
  // A silent buffer stays silent; scaling it would divide by zero.
  if (m <= 0) return;
  const float k = peak / m;
  for (float& s : buf) s *= k;
}

void LowPass(std::vector<float>& buf, float cutoffHz) {
  const float a = 1.0f - std::exp(-static_cast<float>(kTwoPi) * cutoffHz / kRate);
  float y = 0;
  for (float& s : buf) {
    y += a * (s - y);
    s = y;
  }
}

void MakeSeamless(std::vector<float>& buf, float overlapSeconds) {
  size_t f = SamplesFor(overlapSeconds);
  if (f == 0 || buf.size() <= 2 * f) return;
  const size_t n = buf.size() - f;
  // At i = 0 the weight is 0, so the new first sample is the old buf[n], the very one that
  // followed buf[n - 1], now the last. The original start fades in from there.
  for (size_t i = 0; i < f; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(f);
    buf[i] = buf[i] * w + buf[n + i] * (1.0f - w);
  }
  buf.resize(n);
}

}  // namespace engine::synth
