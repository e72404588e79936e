#pragma once
// The one global listener: a volume applied to every source that does not ignore it, and a
// pause that holds every source that does not ignore it (they carry on from where they were
// when the pause ends).
namespace engine {

struct AudioListener {
  static float volume;  // 0..1 (values outside are clamped when mixing), starts at 1
  static bool pause;    // starts false

  // Back to volume 1, not paused. A new World does not do this by itself: whoever starts a
  // fresh run (tests, the scenario runner) calls it, as it would on a fresh app start.
  static void Reset();
};

}  // namespace engine
