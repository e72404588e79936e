/*
 * Walks the sources once per block, adding each one's main clip and one-shots to a stereo buffer
 * and moving their positions on. Rendering and silent advancing share this path: with a null
 * buffer only the positions move, so a headless run still ends its sounds and reports them. A
 * voice that ends is cleared first and then reported through the audio system.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"

namespace engine {

namespace {

// Clip samples to move per output frame: a 22050 Hz clip at pitch 2 steps by 2 × 22050 / 44100 =
// 1. A pitch that is not finite counts as 1, which keeps the position finite.
double StepOf(const AudioSource& s, const AudioClip& c) {
  float pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, 3.0f) : 1.0f;
  return static_cast<double>(pitch) * c.frequency() / Mixer::kSampleRate;
}

// Plays one voice into out (or only moves it when out is null). False when its clip ended.
bool RunVoice(const AudioClip& clip, double& pos, double step, bool loop, float gain, float* out, size_t frames) {
  const double n = static_cast<double>(clip.sampleCount());
  if (n <= 0) return false;
  if (!out) {
    pos += step * static_cast<double>(frames);
    if (pos < n) return true;
    if (!loop) return false;
    pos = std::fmod(pos, n);
    return true;
  }
  for (size_t i = 0; i < frames; ++i) {
    if (pos >= n) {
      if (!loop) return false;
      // Keeps the overshoot rather than going to 0, so the loop stays in time: in a clip of 100
      // samples, 100.5 becomes 0.5.
      pos = std::fmod(pos, n);
    }
    float v = clip.SampleAt(pos, loop) * gain;
    out[2 * i] += v;
    out[2 * i + 1] += v;
    pos += step;
  }
  // Checked again after the last frame, so a clip that ends exactly with the block is reported
  // now, as it is when only advancing.
  if (pos >= n) {
    if (!loop) return false;
    pos = std::fmod(pos, n);
  }
  return true;
}

}  // namespace

void Mixer::Process(const std::vector<AudioSource*>& sources, float* out, size_t frames) {
  if (out) std::fill(out, out + frames * Mixer::kChannels, 0.0f);
  if (frames == 0) return;
  // A source's clip ending tells the backend, which must not change the list we walk.
  std::vector<AudioSource*> list = sources;
  for (AudioSource* s : list) {
    if (s->destroyed() || s->paused_ || s->HeldByListener()) continue;
    if (!s->playing_ && s->oneShots_.empty()) continue;
    const float gain = s->EffectiveGain();
    if (s->playing_ && s->main_.clip) {
      const AudioClip& c = *s->main_.clip;
      if (!RunVoice(c, s->main_.position, StepOf(*s, c), s->loop, gain, out, frames)) {
        s->playing_ = false;
        s->main_.position = 0;
        AudioSystem::Instance().Notify(AudioEventKind::End, *s, c.name());
      }
    }
    for (size_t i = 0; i < s->oneShots_.size();) {
      auto& v = s->oneShots_[i];
      const AudioClip& c = *v.clip;
      if (RunVoice(c, v.position, StepOf(*s, c), false, gain * v.volumeScale, out, frames)) {
        ++i;
        continue;
      }
      // Copied first: the erase may drop the last reference to the clip, and c with it. The index
      // stays put, as the next voice slides into this place.
      std::string name = c.name();
      s->oneShots_.erase(s->oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
      AudioSystem::Instance().Notify(AudioEventKind::End, *s, name);
    }
  }
  if (out)
    for (size_t i = 0; i < frames * Mixer::kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Render(const std::vector<AudioSource*>& sources, float* out, size_t frames) {
  if (!out) return;
  Process(sources, out, frames);
}

void Mixer::Advance(const std::vector<AudioSource*>& sources, size_t frames) { Process(sources, nullptr, frames); }

// Scales both ways by 32767, so -1 gives -32767; NaN and infinities become 0.
int16_t Mixer::ToInt16(float sample) {
  float s = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
  return static_cast<int16_t>(std::lround(s * 32767.0f));
}

void Mixer::RenderInt16(const std::vector<AudioSource*>& sources, int16_t* out, size_t frames) {
  if (!out) return;
  std::vector<float> tmp(frames * kChannels);
  Process(sources, tmp.data(), frames);
  for (size_t i = 0; i < tmp.size(); ++i) out[i] = ToInt16(tmp[i]);
}

}  // namespace engine
