// press / release / click as a finger would do them: through the event system at the centre
// of an interface element, or through the input system at the screen point of a scene object
// (whose colliders take OnMouseDown/Up). Nothing is delivered to what a player could not touch.
#include "app/script/object_lookup.h"
#include "app/script/script_runner.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace app::script {

namespace {

std::string Q(const std::string& path) { return "'" + path + "'"; }

}  // namespace

ScriptRunner::Outcome ScriptRunner::Pointer(const Command& c) {
  ObjectLookup found = FindObject(world_, c.path);
  if (!found.object) return Outcome::Fail(found.error);
  engine::GameObject& o = *found.object;

  if (o.GetComponent<engine::RectTransform>()) {
    auto& events = engine::EventSystem::Instance();
    // A button a player cannot use: the touch still lands (as a player's would), but the
    // script is told the click did nothing.
    engine::GameObject* handler = engine::EventSystem::HandlerFor(o);
    auto* button = handler ? handler->GetComponent<engine::Selectable>() : nullptr;
    // Asked before the touch: a button may lock itself when its click runs.
    const bool usable = !button || button->IsInteractable();
    engine::UIActionResult r;
    if (c.op == Op::Press) r = events.Press(o);
    else if (c.op == Op::Release) r = events.Release(o);
    else r = events.Click(o);
    if (!r) return Outcome::Fail("not " + std::string(c.op == Op::Release ? "released" : "pressed") + ": " + r.reason);
    if (c.op == Op::Click && !r.reason.empty()) return Outcome::Fail("not clicked: " + r.reason);
    if (c.op != Op::Release && !usable)
      return Outcome::Fail(Q(c.path) + " is not clickable (its button is not interactable)");
    return Outcome::Ok();
  }

  // A scene object: the input system's object picker decides what lies under the point, so
  // the pointer goes down where the object is drawn and the frame's input phase delivers it.
  auto& input = engine::InputSystem::Instance();
  if (!input.hasObjectPicker())
    return Outcome::Fail(Q(c.path) + " is a scene object, and no object picker is installed to deliver pointer events to it");
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return Outcome::Fail(Q(c.path) + " is a scene object, and there is no main camera to see it");
  engine::Vector3 p = cam->WorldToScreenPoint(o.transform().position());
  if (p.z <= 0) return Outcome::Fail(Q(c.path) + " is behind the main camera");
  engine::Vector2 at{p.x, p.y};

  // A frame may load another scene and free the object: after one, the object is only ever
  // looked up again by its path, never read through `o`.
  auto stillThere = [&](engine::GameObject* target) {
    return target && FindObject(world_, c.path).object == target;
  };
  auto down = [&]() -> Outcome {
    input.InjectMouseButtonDown(0, at);
    world_.Frame();
    engine::GameObject* got = input.mouseTarget();
    if (!stillThere(got)) {
      const std::string landed = got ? Q(world_.PathOf(*got)) : std::string("nothing");  // before the next frame
      input.InjectMouseButtonUp(0, at);
      world_.Frame();
      return Outcome::Fail("the pointer at its screen point landed on " + landed);
    }
    return Outcome::Ok();
  };
  auto up = [&]() -> Outcome {
    if (!stillThere(input.mouseTarget())) return Outcome::Fail(Q(c.path) + " is not pressed");
    input.InjectMouseButtonUp(0, at);
    world_.Frame();
    return Outcome::Ok();
  };
  if (c.op == Op::Press) return down();
  if (c.op == Op::Release) return up();
  Outcome d = down();
  if (!d.ok) return d;
  return up();
}

}  // namespace app::script
