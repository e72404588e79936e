/*
 * Gives event kinds their text names and keeps the recording backend's log. Events and, when
 * capturing, samples are appended in order of arrival, and the queries filter the stored events
 * afterwards.
 */
#include "platform/audio/audio_backend.h"

namespace engine {

const char* AudioEventKindName(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::Play: return "play";
    case AudioEventKind::PlayOneShot: return "one-shot";
    case AudioEventKind::Stop: return "stop";
    case AudioEventKind::Pause: return "pause";
    case AudioEventKind::UnPause: return "unpause";
    case AudioEventKind::End: return "end";
  }
  return "?";
}

namespace {
bool Matches(const AudioEvent& e, std::string_view what) {
  // An event whose path and clip name both equal the filter still counts once.
  return what.empty() || e.sourcePath == what || e.clipName == what;
}
}  // namespace

void RecordingAudioBackend::OnEvent(const AudioEvent& event) { events_.push_back(event); }

void RecordingAudioBackend::Submit(const float* interleavedStereo, size_t frames) {
  // A frame is two floats, so 512 frames append 1024 values; the pointer must cover them all.
  if (capture_) samples_.insert(samples_.end(), interleavedStereo, interleavedStereo + frames * 2);
}

std::vector<AudioEvent> RecordingAudioBackend::Starts(std::string_view what) const {
  std::vector<AudioEvent> out;
  for (const AudioEvent& e : events_)
    if ((e.kind == AudioEventKind::Play || e.kind == AudioEventKind::PlayOneShot) && Matches(e, what)) out.push_back(e);
  return out;
}

size_t RecordingAudioBackend::Count(AudioEventKind kind, std::string_view what) const {
  size_t n = 0;
  for (const AudioEvent& e : events_)
    if (e.kind == kind && Matches(e, what)) ++n;
  return n;
}

void RecordingAudioBackend::Clear() {
  // Capturing stays as it was set, so recording goes on from an empty log.
  events_.clear();
  samples_.clear();
}

}  // namespace engine
