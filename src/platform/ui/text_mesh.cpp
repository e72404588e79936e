/*
 * Exposes a world label's settings by name and keeps the label registered with the EventSystem
 * while it is enabled; it does no drawing itself.
 */
#include "platform/ui/text_mesh.h"

#include "platform/core/world.h"
#include "platform/ui/event_system.h"

namespace engine {

const ClassInfo& TextMesh::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<TextMesh>("TextMesh")
                                              .Field("text", &TextMesh::text)
                                              .Field("color", &TextMesh::color)
                                              .Field("fontSize", &TextMesh::fontSize)
                                              .Field("characterSize", &TextMesh::characterSize)
                                              .Field("lineSpacing", &TextMesh::lineSpacing)
                                              .Field("anchor", &TextMesh::anchor)
                                              .Field("alignment", &TextMesh::alignment)
                                              .Field("fontStyle", &TextMesh::fontStyle)
                                              .Field("font", &TextMesh::font));
  return info;
}

// Hands over a plain pointer to this component, which OnDisable takes out again.
void TextMesh::OnEnable() { EventSystem::Instance().Add(this); }

void TextMesh::OnDisable() {
  // Looks the service up in the current world and accepts that there may be none; then there is no
  // registration to undo.
  if (auto* es = World::current().FindService<EventSystem>()) es->Remove(this);
}

}  // namespace engine
