#pragma once
// Small building blocks for the generated sounds: oscillators, notes with envelopes,
// deterministic noise and loop seams. Everything is plain arithmetic on a fixed seed, so a
// sound comes out the same on every run (and never touches the game's random source).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::synth {

constexpr int kRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// xorshift32: a fixed sequence per seed.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();  // -1..1

 private:
  uint32_t state_;
};

struct Note {
  float start = 0;       // seconds
  float duration = 0.1f; // seconds, release included
  float freq = 440;      // Hz at the start
  float freqEnd = 0;     // Hz at the end (glide); 0: no glide
  float amp = 0.5f;
  Wave wave = Wave::Square;
  float attack = 0.004f; // seconds
  float release = 0.03f; // seconds at the end
  float decay = 0;       // exponential decay rate per second after the attack (0: none)
  float duty = 0.5f;     // square waves
};

std::vector<float> Silence(float seconds);
size_t SamplesFor(float seconds);
// Adds the note into buf (grown if needed).
void AddNote(std::vector<float>& buf, const Note& n, Noise& noise);
// One sample of a waveform at `phase` (in cycles).
float Oscillator(Wave w, double phase, float duty, Noise& noise);  // phase in cycles
// Semitones from A4 (440 Hz).
float NoteHz(int semitonesFromA4);
// Scales so the loudest sample has magnitude `peak`.
void Normalize(std::vector<float>& buf, float peak);
// One-pole low-pass in place; `cutoffHz` sets the smoothing.
void LowPass(std::vector<float>& buf, float cutoffHz);
// Makes buf loop without a seam: the last `overlap` seconds are blended into the start and
// cut off, so the sample after the last one continues the sound smoothly.
void MakeSeamless(std::vector<float>& buf, float overlapSeconds);

}  // namespace engine::synth
