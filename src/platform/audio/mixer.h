#pragma once
// Sums the playing sources into interleaved stereo at 44.1 kHz and moves them on by the
// same amount of audio. Each source is mono and goes to both channels equally; its gain is
// volume × listener volume (unless it ignores the listener volume), 0 when muted; held
// sources (paused, or held by the listener's pause) neither sound nor move. Pitch is the
// playback rate: a clip at pitch 2 sounds an octave up and ends in half the time.
//
// Main thread only: the audio system calls it once a frame with the real time just passed
// and hands the result to its backend. A window backend queues those blocks to the device.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class AudioSource;

class Mixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  // Mixes `frames` frames of `sources` into out (2 × frames floats, overwritten), clipped to
  // -1..1, and moves every source on by that much. Sources whose clip ends are stopped.
  static void Render(const std::vector<AudioSource*>& sources, float* out, size_t frames);
  // The same as signed 16-bit samples.
  static void RenderInt16(const std::vector<AudioSource*>& sources, int16_t* out, size_t frames);
  // Moves the sources on by `frames` frames without producing samples (headless).
  static void Advance(const std::vector<AudioSource*>& sources, size_t frames);

  static int16_t ToInt16(float sample);

 private:
  static void Process(const std::vector<AudioSource*>& sources, float* out, size_t frames);
};

}  // namespace engine
