#pragma once
// A sound: mono float samples with their sample rate. Clips are immutable once made and
// shared between the sources that play them, so a clip outlives every voice reading it.
// A deferred clip knows its length at once and makes its samples the first time they are
// read: a headless run only moves its voices along and never pays for the synthesis.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kDefaultFrequency = 44100;

  // Non-finite samples become silence and the rest are kept within -1..1, so a bad
  // generator can never push noise or NaNs into the mix. A rate below 1 becomes 44.1 kHz.
  static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                 int frequency = kDefaultFrequency);
  // A clip of `sampleCount` samples that `make` makes when they are first read, cleaned as
  // Create does; what it makes is cut or padded with silence to that count.
  static std::shared_ptr<const AudioClip> Deferred(std::string name, size_t sampleCount,
                                                   std::function<std::vector<float>()> make,
                                                   int frequency = kDefaultFrequency);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return 1; }
  size_t sampleCount() const { return count_; }
  const std::vector<float>& samples() const;
  float length() const { return static_cast<float>(static_cast<double>(count_) / frequency_); }
  // Whether the samples are made yet (always, but for a deferred clip not yet read).
  bool made() const;

  // Linear interpolation between neighbouring samples; `position` in samples. With `loop`
  // the sample after the last one is the first one, so a looping clip has no seam click.
  float SampleAt(double position, bool loop) const;

  AudioClip(std::string name, std::vector<float> samples, int frequency);
  AudioClip(std::string name, size_t sampleCount, std::function<std::vector<float>()> make, int frequency);

 private:
  std::string name_;
  size_t count_;
  int frequency_;
  mutable std::vector<float> samples_;
  std::function<std::vector<float>()> make_;  // deferred clips only
  mutable std::once_flag once_;
  mutable std::atomic<bool> made_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
