/*
 * Turns the paths that scripts write into live objects and components, or into a message about
 * what was missing. FindObject asks the world for the whole path first and walks it part by part
 * only after a miss, to word the error. FindComponent builds on it and adds the "*" form, which
 * searches all objects for a component.
 */
#include "app/script/object_lookup.h"

#include "app/script/text_join.h"
#include "platform/core/transform.h"

namespace app::script {

namespace {

std::string ComponentNamesOf(const engine::GameObject& o) {
  std::string out;
  for (const auto& c : o.components())
    if (!c->destroyed()) out += (out.empty() ? "" : ", ") + c->className();
  return out.empty() ? "none" : out;
}

}  // namespace

ObjectLookup FindObject(const engine::World& world, std::string_view path) {
  ObjectLookup out;
  if (path == "*") {
    out.error = "'*' names an object only together with a component";
    return out;
  }
  std::string_view rest = path;
  // One leading slash is dropped, so "/a/b" and "a/b" mean the same.
  if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (rest.empty()) {
    out.error = "an empty path";
    return out;
  }
  if (engine::GameObject* o = world.FindPath(rest, true)) {
    out.object = o;
    return out;
  }
  // Say where the walk stopped.
  size_t slash = rest.find('/');
  std::string first(rest.substr(0, slash));
  engine::GameObject* at = world.FindPath(first, true);
  if (!at) {
    out.error = "no object named '" + first + "' in the loaded scenes";
    return out;
  }
  std::string walked = first;
  // There is a slash once this line is reached: without one, the first part is the whole path,
  // which has already failed above.
  std::string_view tail = rest.substr(slash + 1);
  while (!tail.empty()) {
    size_t next = tail.find('/');
    std::string part(tail.substr(0, next));
    engine::Transform* child = nullptr;
    // For "a/b/c" with no "c", the walk reaches "b" and reports that 'a/b' has no child named 'c'.
    for (engine::Transform* c : at->transform().children())
      if (c->gameObject().name() == part && !c->gameObject().destroyed()) { child = c; break; }
    if (!child) {
      out.error = "'" + walked + "' has no child named '" + part + "'";
      return out;
    }
    at = &child->gameObject();
    walked += "/" + part;
    if (next == std::string_view::npos) break;
    tail.remove_prefix(next + 1);
  }
  // Reached when every part was matched although the world did not find the whole path.
  out.error = Join("no object at path '", path, "'");
  return out;
}

ComponentLookup FindComponent(const engine::World& world, std::string_view path, std::string_view className) {
  ComponentLookup out;
  if (path == "*") {
    for (engine::GameObject* o : world.AllObjects()) {
      if (o->destroyed()) continue;
      if (engine::Component* c = o->GetComponentByName(className)) {
        out.object = o;
        out.component = c;
        return out;
      }
    }
    out.error = Join("no object in the loaded scenes carries a ", className);
    return out;
  }
  ObjectLookup o = FindObject(world, path);
  if (!o.object) {
    out.error = o.error;
    return out;
  }
  // Stays set even if the component is missing, so callers must test the component and not the
  // object.
  out.object = o.object;
  out.component = o.object->GetComponentByName(className);
  if (!out.component)
    out.error = Join("'", path, "' has no ", className, " (it has: ", ComponentNamesOf(*o.object), ")");
  return out;
}

}  // namespace app::script
