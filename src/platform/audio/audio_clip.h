#pragma once
// A sound: mono float samples with their sample rate. Clips are immutable once made and
// shared between the sources that play them, so a clip outlives every voice reading it.
#include <memory>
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

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return 1; }
  size_t sampleCount() const { return samples_.size(); }
  const std::vector<float>& samples() const { return samples_; }
  float length() const { return static_cast<float>(static_cast<double>(samples_.size()) / frequency_); }

  // Linear interpolation between neighbouring samples; `position` in samples. With `loop`
  // the sample after the last one is the first one, so a looping clip has no seam click.
  float SampleAt(double position, bool loop) const;

  AudioClip(std::string name, std::vector<float> samples, int frequency);

 private:
  std::string name_;
  std::vector<float> samples_;
  int frequency_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
