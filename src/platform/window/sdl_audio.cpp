/*
 * Pushes mixed sound blocks into an SDL audio device's queue instead of letting SDL call back for
 * them. Open starts the subsystem and leaves the device playing; each Submit then measures what is
 * still queued and puts silence in front of the block, drops it or simply appends it.
 */
#include "platform/window/sdl_audio.h"

#include <vector>

#include "platform/audio/mixer.h"

namespace engine {

namespace {
constexpr double kLeadSeconds = 0.05;  // silence queued ahead at the start and after a gap
constexpr double kMaxQueuedSeconds = 0.25;
constexpr size_t kBytesPerFrame = sizeof(float) * Mixer::kChannels;
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  // Set as soon as the subsystem runs, so that the destructor also shuts it down when opening the
  // device fails below.
  out->subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main loop
  SDL_AudioSpec have{};
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!out->device_) {
    error = std::string("no audio device: ") + SDL_GetError();
    return nullptr;
  }
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The queue size is in bytes: with 8 bytes to a stereo float frame, 88200 bytes are 11025 frames,
// or 0.25 s at 44.1 kHz.
double SdlAudioOutput::queuedSeconds() const {
  if (!device_) return 0;
  return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / static_cast<double>(kBytesPerFrame) / Mixer::kSampleRate;
}

const char* SdlAudioOutput::driver() const { return SDL_GetCurrentAudioDriver(); }

void SdlAudioOutput::Submit(const float* samples, size_t frames) {
  if (!device_ || frames == 0) return;
  double queued = queuedSeconds();
  // An empty queue means playback ran dry, so the lead is needed again.
  if (queued <= 0) primed_ = false;
  if (!primed_) {
    std::vector<float> silence(static_cast<size_t>(kLeadSeconds * Mixer::kSampleRate) * Mixer::kChannels, 0.0f);
    SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
    primed_ = true;
  } else if (queued > kMaxQueuedSeconds) {
    return;  // far ahead already: dropping this block keeps sound in step with the game
  }
  SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * kBytesPerFrame));
}

}  // namespace engine
