#pragma once
// Shortcuts for scene builders: interface objects with their rectangles in one call.
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace engine::ui {

// A root canvas covering the screen.
Canvas& CreateCanvas(const std::string& name, int sortingOrder = 0);
// An empty interface object under `parent`, placed by anchors, position and size.
RectTransform& CreatePanel(const std::string& name, Transform& parent, const Vector2& anchorMin,
                           const Vector2& anchorMax, const Vector2& position, const Vector2& size);
Image& CreateImage(const std::string& name, Transform& parent, const Vector2& position, const Vector2& size,
                   const Color& color = Color::white());
Text& CreateText(const std::string& name, Transform& parent, const std::string& text, const Vector2& position,
                 const Vector2& size, int fontSize = 24, TextAnchor alignment = TextAnchor::MiddleCenter);
// A centred caption that takes no input (touches pass through to what lies beneath).
Text& CreateLabel(const std::string& name, Transform& parent, const std::string& text, const Vector2& position,
                  const Vector2& size, int fontSize, const Color& color = Color::white());
// An image with a button and a centred label child named "Text" (omitted when label is empty).
Button& CreateButton(const std::string& name, Transform& parent, const std::string& label, const Vector2& position,
                     const Vector2& size);
// A horizontal slider with a "Fill Area/Fill" bar and a "Handle" child.
Slider& CreateSlider(const std::string& name, Transform& parent, const Vector2& position, const Vector2& size,
                     float minValue = 0, float maxValue = 1, float value = 0);

}  // namespace engine::ui
