/*
 * Counts the time since the object was last enabled and turns it into a canvas group's alpha at
 * each Update.
 */
#include "platform/ui/fade_out.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"

namespace engine {

const ClassInfo& FadeOut::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<FadeOut>("FadeOut")
                                              .Field("holdSeconds", &FadeOut::holdSeconds)
                                              .Field("fadeSeconds", &FadeOut::fadeSeconds)
                                              .Property("shownFor", [](const FadeOut& f) { return FormatFloat(f.shownFor()); }));
  return info;
}

namespace {
// A group already on the object keeps its own input settings.
CanvasGroup& GroupOf(GameObject& o) {
  if (auto* g = o.GetComponent<CanvasGroup>()) return *g;
  auto& g = o.AddComponent<CanvasGroup>();
  g.interactable = false;  // a caption: touches pass through
  g.blocksRaycasts = false;
  return g;
}
}  // namespace

void FadeOut::OnEnable() {
  shownFor_ = 0;
  GroupOf(gameObject()).alpha = 1;
}

void FadeOut::Update() {
  shownFor_ += Time::deltaTime;
  // With a hold of 3 and a fade of 0.6, 3.3 seconds gives t = 0.5 and alpha 0.5. During the hold t
  // is negative and the clamp keeps alpha at 1.
  const float t = fadeSeconds > 0 ? (shownFor_ - holdSeconds) / fadeSeconds : (shownFor_ >= holdSeconds ? 1.f : 0.f);
  GroupOf(gameObject()).alpha = 1 - std::clamp(t, 0.0f, 1.0f);
}

}  // namespace engine
