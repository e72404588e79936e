// The screen fades: a quick one that the race intro uses at each camera switch and a slow
// one for the buttons. Both step the fade image's alpha in 32-bit floats, so the number of
// steps follows from the rounding: the quick fade rises in five steps of 0.2 and falls in
// six, the slow one rises and falls in ten steps of 0.1. Each step is a sequence of its
// own, started by the one before it; two fades at once share the two alpha fields.
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "race/play.h"
#include "race/play_refs.h"

namespace game {

namespace {
constexpr float kQuickStep = 0.2f;
constexpr float kQuickHold = 0.15f;
constexpr float kQuickFallWait = 0.06f;
constexpr float kSlowStep = 0.1f;
constexpr float kSlowRiseWait = 0.07f;
constexpr float kSlowHold = 0.3f;
constexpr float kSlowFallWait = 0.15f;
}  // namespace

float play::SetFadeAlpha(float alpha) {
  auto* image = fadeImg ? fadeImg->GetComponent<engine::Image>() : nullptr;
  if (!image) return alpha;
  image->color.a = alpha;  // red, green and blue stay
  return image->color.a;
}

void play::EndFade() {
  tranparancy = 0.0f;
  tranparancy1 = 1.0f;
  if (auto* image = fadeImg ? fadeImg->GetComponent<engine::Image>() : nullptr)
    image->color = engine::Color(1, 1, 1, 0);
  if (fadeImg) fadeImg->SetActive(false);
}

void play::SpeedFading() {
  PLAY_SHOW(fadeImg, true);
  StartCoroutine(QuickFadeUp());
}

engine::Sequence play::QuickFadeUp() {
  // No wait between rising steps: the screen is opaque within the frame.
  tranparancy += kQuickStep;
  if (SetFadeAlpha(tranparancy) >= 1.0f)
    StartCoroutine(HoldThenFadeDown(kQuickHold, true));
  else
    StartCoroutine(QuickFadeUp());
  co_return;
}

engine::Sequence play::HoldThenFadeDown(float hold, bool quick) {
  co_await engine::Wait(hold);
  StartCoroutine(quick ? QuickFadeDown() : SlowFadeDown());
}

engine::Sequence play::QuickFadeDown() {
  co_await engine::Wait(kQuickFallWait);
  tranparancy1 -= kQuickStep;
  if (SetFadeAlpha(tranparancy1) > 0.0f)
    StartCoroutine(QuickFadeDown());
  else
    EndFade();
}

void play::start_fading() {
  PLAY_SHOW(fadeImg, true);
  StartCoroutine(SlowFadeUp());
}

engine::Sequence play::SlowFadeUp() {
  co_await engine::Wait(kSlowRiseWait);
  tranparancy += kSlowStep;
  if (SetFadeAlpha(tranparancy) >= 1.0f)
    StartCoroutine(HoldThenFadeDown(kSlowHold, false));
  else
    StartCoroutine(SlowFadeUp());
}

engine::Sequence play::SlowFadeDown() {
  co_await engine::Wait(kSlowFallWait);
  tranparancy1 -= kSlowStep;
  if (SetFadeAlpha(tranparancy1) > 0.0f)
    StartCoroutine(SlowFadeDown());
  else
    EndFade();
}

}  // namespace game
