/*
 * Holds a clip's samples and reads them at fractional positions. Create cleans its samples up
 * front, while Deferred keeps a generator that the first samples() call runs; SampleAt goes
 * through samples() and so works for both. The constructors clean nothing and accept any rate, so
 * clips should come from the two factories.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

namespace {

void Clean(std::vector<float>& samples) {
  // The finite test comes first because clamp would pass a NaN through.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

// count_ is declared before samples_, so the size is read before the vector is moved away;
// swapping the members would break that.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), count_(samples.size()), frequency_(frequency), samples_(std::move(samples)), made_(true) {}

AudioClip::AudioClip(std::string name, size_t sampleCount, std::function<std::vector<float>()> make, int frequency)
    : name_(std::move(name)), count_(sampleCount), frequency_(frequency), make_(std::move(make)), made_(false) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
  Clean(samples);
  if (frequency < 1) frequency = kDefaultFrequency;
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), frequency);
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, size_t sampleCount,
                                                     std::function<std::vector<float>()> make, int frequency) {
  if (frequency < 1) frequency = kDefaultFrequency;
  return std::make_shared<const AudioClip>(std::move(name), sampleCount, std::move(make), frequency);
}

const std::vector<float>& AudioClip::samples() const {
  // The acquire load pairs with the release store below: a thread that sees true also sees the
  // filled vector.
  if (!made_.load(std::memory_order_acquire)) {
    std::call_once(once_, [this] {
      std::vector<float> s = make_ ? make_() : std::vector<float>{};
      if (s.size() != count_)
        Debug::LogError("AudioClip \"" + name_ + "\": made " + std::to_string(s.size()) + " samples where " +
                        std::to_string(count_) + " were said; cut or padded to that");
      s.resize(count_, 0.0f);
      Clean(s);
      samples_ = std::move(s);
      made_.store(true, std::memory_order_release);
    });
  }
  return samples_;
}

bool AudioClip::made() const { return made_.load(std::memory_order_acquire); }

float AudioClip::SampleAt(double position, bool loop) const {
  const std::vector<float>& samples = this->samples();
  const size_t n = samples.size();
  // The negated comparison also turns a NaN position into silence.
  if (n == 0 || !(position >= 0)) return 0.0f;
  size_t i = static_cast<size_t>(position);
  if (i >= n) {
    if (!loop) return 0.0f;
    i %= n;
  }
  float frac = static_cast<float>(position - std::floor(position));
  size_t j = i + 1;
  // For samples {0.2, 1.0} at 1.25, a loop blends towards 0.2 and gives 0.8; without loop it
  // blends towards silence and gives 0.75.
  float next = j < n ? samples[j] : (loop ? samples[0] : 0.0f);
  return samples[i] + (next - samples[i]) * frac;
}

}  // namespace engine
