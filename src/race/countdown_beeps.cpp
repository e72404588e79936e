/*
 * Compares each child of its own transform with that child's active state one frame earlier and
 * plays a one-shot sound when the child has just come on. The earlier states sit in shown_ by
 * child index, so Start must choose the source and size the list before Update uses them.
 */
#include "race/countdown_beeps.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"

namespace game {

const engine::ClassInfo& CountdownBeeps::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<CountdownBeeps>("CountdownBeeps").Property("beeps", [](const CountdownBeeps& b) {
        return std::to_string(b.beeps());
      }));
  return info;
}

void CountdownBeeps::Start() {
  if (!source) source = gameObject().GetComponent<engine::AudioSource>();
  if (!source) source = &gameObject().AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  // Everything starts as not shown, so a child that is already active at the first Update still
  // gets its sound.
  shown_.assign(static_cast<size_t>(transform().childCount()), false);
}

void CountdownBeeps::Update() {
  if (!gameObject().activeInHierarchy()) return;
  int count = transform().childCount();
  if (static_cast<int>(shown_.size()) != count) shown_.resize(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    engine::GameObject& step = transform().GetChild(i)->gameObject();
    bool shown = step.activeSelf();
    if (shown && !shown_[static_cast<size_t>(i)]) {
      source->PlayOneShot(engine::SoundLibrary::Get(step.name() == "GO!" ? "CountdownGo" : "CountdownBeep"));
      ++beeps_;
    }
    // Stored on every pass, also when the child is off, so hiding a step and showing it again
    // sounds once more.
    shown_[static_cast<size_t>(i)] = shown;
  }
}

}  // namespace game
