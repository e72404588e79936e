/*
 * Copies one text from the race's place display into the panel's caption each time the panel is
 * enabled, and gives the display back when it is disabled.
 */
#include "race/result_place.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace game {

const engine::ClassInfo& ResultPlace::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<ResultPlace>("ResultPlace"));
  return info;
}

void ResultPlace::OnEnable() {
  if (!caption)
    if (engine::Transform* child = transform().Find("Place")) caption = child->gameObject().GetComponent<engine::Text>();
  if (!places) places = engine::GameObject::Find("Positions");
  // A later active child with a text replaces an earlier one, so the last in child order wins.
  const engine::Text* shown = nullptr;
  if (places && places->activeInHierarchy())
    for (engine::Transform* child : places->transform().children())
      if (child->gameObject().activeSelf())
        if (auto* text = child->gameObject().GetComponent<engine::Text>()) shown = text;
  if (caption) {
    if (shown) caption->text = shown->text;
    caption->gameObject().SetActive(shown != nullptr);
  }
  // Only a display hidden here is remembered, so OnDisable does not switch on one that was already
  // off.
  if (shown) {
    places->SetActive(false);
    hidden_ = places;
  }
}

void ResultPlace::OnDisable() {
  if (hidden_) hidden_->SetActive(true);
  hidden_ = nullptr;
}

}  // namespace game
