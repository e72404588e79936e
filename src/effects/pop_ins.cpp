/*
 * Grows panels and texts into view by handing scale tweens to the tween service, then hides or
 * settles some of them through delayed calls. Three of the components share one helper for the
 * growth on enable and another that takes the scale back to zero on disable, which is what lets
 * the next showing grow again. Later steps are reached by name: the strings given to Invoke and
 * "oncomplete" are the ones registered with Op in StaticClass, so the two must be changed
 * together.
 */
#include "effects/pop_ins.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace game {

using engine::Tween;
using engine::TweenKind;
using engine::Vector3;

namespace {

// Sets no starting scale, so the tween runs from whatever scale the object has: zero after
// ShrinkAway, or the scene's own value on the first showing.
void GrowToOne(engine::GameObject& o, float time, float delay, const char* ease) {
  Tween::ScaleTo(o, Tween::Hash("scale", Vector3::one(), "time", time, "delay", delay, "easetype", ease, "islocal", true));
}

// Back to nothing, so the next show grows from zero; a grow still held is dropped with it.
void ShrinkAway(engine::GameObject& o) {
  // Stopped before the scale is written, since a tween still running could write over the zero.
  // Only scale tweens are named, so a move or a turn on the same object is left alone.
  Tween::Stop(o, TweenKind::Scale);
  o.transform().SetLocalScale(Vector3::zero());
}

}  // namespace

const engine::ClassInfo& ScaleIt::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<ScaleIt>("ScaleIt").Op("Hide", &ScaleIt::Hide));
  return info;
}
void ScaleIt::OnEnable() {
  GrowToOne(gameObject(), 0.3f, 0, "linear");
  // Each showing gets its full time, whatever an earlier one had left.
  CancelInvoke("Hide");
  // Counted from the enable, not from the end of the growth: 3 s less 0.3 s leaves 2.7 s at full
  // size.
  Invoke("Hide", 3.0f);
}
void ScaleIt::OnDisable() { ShrinkAway(gameObject()); }
void ScaleIt::Hide() { gameObject().SetActive(false); }

const engine::ClassInfo& ShowCongrats::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<ShowCongrats>("ShowCongrats").Op("Hide", &ShowCongrats::Hide));
  return info;
}
void ShowCongrats::OnEnable() {
  GrowToOne(gameObject(), 0.3f, 0, "linear");
  CancelInvoke("Hide");
  // Leaves 1.2 s at full size once the 0.3 s growth is over.
  Invoke("Hide", 1.5f);
}
void ShowCongrats::OnDisable() { ShrinkAway(gameObject()); }
void ShowCongrats::Hide() { gameObject().SetActive(false); }

const engine::ClassInfo& UIText::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<UIText>("UIText");
  return info;
}
// Reaches full size 0.5 s after the enable, the delay of 0.3 s plus 0.2 s of growth. No hide is
// scheduled.
void UIText::OnEnable() { GrowToOne(gameObject(), 0.2f, 0.3f, "easeOutExpo"); }
void UIText::OnDisable() { ShrinkAway(gameObject()); }

const engine::ClassInfo& UnlockText::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<UnlockText>("UnlockText");
  return info;
}
void UnlockText::OnEnable() {
  Tween::ScaleTo(gameObject(), Tween::Hash("scale", Vector3(0.7f, 0.7f, 1.0f), "time", 0.3f, "delay", 0.3f, "easetype",
                                           "easeOutExpo", "islocal", true));
}

const engine::ClassInfo& TextEffect::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<TextEffect>("TextEffect")
                                                      .Op("PlaySound", &TextEffect::PlaySound)
                                                      .Op("Revert", &TextEffect::Revert)
                                                      .Op("Done", &TextEffect::Done));
  return info;
}
// Counted from the enable, the swell runs from 0.8 s to 1.3 s, the sound comes at 1.0 s, and the
// settling runs from 1.3 s to 1.8 s. The sound has its own timer, so a change to the swell's delay
// does not move it.
void TextEffect::OnEnable() {
  Tween::ScaleTo(gameObject(), Tween::Hash("scale", Vector3(1.3f, 1.3f, 1.3f), "time", 0.5f, "delay", 0.8f, "easetype",
                                           "easeOutElastic", "islocal", true, "oncomplete", "Revert"));
  Invoke("PlaySound", 1.0f);
}
void TextEffect::PlaySound() {
  engine::GameObject* holder = engine::GameObject::Find("UpgradeSound");
  auto* source = holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
  // A missing holder and a holder without a source both end up as null here and get the same
  // report. The scale steps do not depend on the sound and carry on.
  if (!missing_.Present(source, *this, "the audio source of \"UpgradeSound\"")) return;
  source->Play();
}
void TextEffect::Revert() {
  Tween::ScaleTo(gameObject(), Tween::Hash("scale", Vector3::one(), "time", 0.5f, "delay", 0.0f, "easetype", "linear",
                                           "islocal", true));
  // 0.1 s longer than the settling tween, so the component goes off after the text is back at 1.
  Invoke("Done", 0.6f);
}
// Switches off the component, not the object, so the text stays in view.
void TextEffect::Done() { SetEnabled(false); }

const engine::ClassInfo& PositionEffect::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<PositionEffect>("PositionEffect").Op("ScaleEffect", &PositionEffect::ScaleEffect));
  return info;
}
void PositionEffect::Start() {
  Tween::ScaleTo(gameObject(),
                 Tween::Hash("scale", Vector3::one(), "time", 3.0f, "easetype", "easeOutBack", "oncomplete", "ScaleEffect"));
}
// Entered from the first tween's completion, so the pulse follows the growth instead of competing
// with it for the scale. Only x and y are given, and each swing between 1 and 1.09 takes a second.
void PositionEffect::ScaleEffect() {
  Tween::ScaleTo(gameObject(), Tween::Hash("x", 1.09f, "y", 1.09f, "time", 1.0f, "easetype", "easeOutBack", "looptype",
                                           "pingPong"));
}

}  // namespace game
