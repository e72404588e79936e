#pragma once
// Panels and texts that grow into view when they are shown: each asks the tween service for
// one scale tween on enable (or start) and some hide themselves again a little later.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace game {

// Grows to full size in 0.3 s, hides its object 3 s after it was shown.
class ScaleIt : public engine::Component {
  ENGINE_COMPONENT(ScaleIt)
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Hide();
};

// Grows to full size in 0.3 s, hides its object 1.5 s after it was shown.
class ShowCongrats : public engine::Component {
  ENGINE_COMPONENT(ShowCongrats)
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Hide();
};

// Grows to full size in 0.2 s after 0.3 s.
class UIText : public engine::Component {
  ENGINE_COMPONENT(UIText)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// Grows to (0.7, 0.7, 1) in 0.3 s after 0.3 s.
class UnlockText : public engine::Component {
  ENGINE_COMPONENT(UnlockText)
 public:
  void OnEnable() override;
};

// Swells to 1.3 with a wobble, plays "UpgradeSound", settles back to 1 and switches itself
// off, so enabling the component again replays it.
class TextEffect : public engine::Component {
  ENGINE_COMPONENT(TextEffect)
 public:
  void OnEnable() override;
  void PlaySound();
  void Revert();
  void Done();

 private:
  MissingReferences missing_;
};

// Grows to full size over 3 s, then pulses for good.
class PositionEffect : public engine::Component {
  ENGINE_COMPONENT(PositionEffect)
 public:
  void Start() override;
  void ScaleEffect();
};

}  // namespace game
