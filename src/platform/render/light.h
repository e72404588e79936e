#pragma once
// Lights for the drawer: a directional sun for the track, point and spot lights for effects.
// Whether a light's shadows are drawn also depends on QualitySettings::shadows().
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
  ENGINE_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;  // shines along the object's forward axis
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;       // point and spot
  float spotAngle = 30.0f;   // degrees, spot
  LightShadows shadows = LightShadows::None;
  int cullingMask = -1;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
