/*
 * Exposes a light's fields by name through its ClassInfo and keeps the light listed in the world's
 * RenderSystem between OnEnable and OnDisable.
 */
#include "platform/render/light.h"

#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace engine {

const ClassInfo& Light::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<Light>("Light")
                                              .Field("type", &Light::type)
                                              .Field("color", &Light::color)
                                              .Field("intensity", &Light::intensity)
                                              .Field("range", &Light::range)
                                              .Field("spotAngle", &Light::spotAngle)
                                              .Field("shadows", &Light::shadows)
                                              .Field("cullingMask", &Light::cullingMask));
  return info;
}

void Light::OnEnable() { RenderSystem::Instance().Add(this); }

void Light::OnDisable() {
  // Removal goes through a lookup that may give null, unlike the Instance() call in OnEnable, so
  // disabling a light in a world without a RenderSystem does nothing.
  if (auto* rs = World::current().FindService<RenderSystem>()) rs->Remove(this);
}

}  // namespace engine
