#pragma once
// Text placed in the 3D world (signs over the track, blinking 3D labels).
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace engine {

class TextMesh : public Component {
  ENGINE_COMPONENT(TextMesh)
 public:
  std::string text;
  Color color = Color::white();
  int fontSize = 0;              // 0: the font's own size
  float characterSize = 1.0f;    // world units per em at font size 10
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  enum class Alignment { Left, Center, Right };
  Alignment alignment = Alignment::Left;
  FontStyle fontStyle = FontStyle::Normal;
  std::string font = "DejaVuSans";

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
