#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(frequency) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  if (frequency < 1) frequency = kDefaultFrequency;
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), frequency);
}

float AudioClip::SampleAt(double position, bool loop) const {
  const size_t n = samples_.size();
  if (n == 0 || !(position >= 0)) return 0.0f;
  size_t i = static_cast<size_t>(position);
  if (i >= n) {
    if (!loop) return 0.0f;
    i %= n;
  }
  float frac = static_cast<float>(position - std::floor(position));
  size_t j = i + 1;
  float next = j < n ? samples_[j] : (loop ? samples_[0] : 0.0f);
  return samples_[i] + (next - samples_[i]) * frac;
}

}  // namespace engine
