/*
 * Turns injected key, mouse and touch events into per-frame input state, and passes pointer events
 * on to listeners and scene objects. The injectors only append to queue_; OnInput clears last
 * frame's edges, takes the whole queue and runs it in order through Apply, which updates the state
 * and calls Notify. The primary press has its own path: PrimaryDown chooses mouseTarget_, OnInput
 * sends it drags, PrimaryUp lets it go, and SendMouse delivers the hooks. PressObject and
 * ReleaseObject bypass the queue and enter that path at once.
 */
#include "platform/input/input_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// Queued finger ids are never negative, so this value cannot match a finger.
constexpr int kNoTouch = -1000;
// Relies on Mouse0, Mouse1 and Mouse2 having consecutive values.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }
bool ValidButton(int button) { return button >= 0 && button <= 2; }
}  // namespace

InputSystem& InputSystem::Instance() { return World::current().GetService<InputSystem>(); }

void InputSystem::InjectKeyDown(KeyCode k) { queue_.push_back({Event::Kind::KeyDown, static_cast<int>(k), {}}); }
void InputSystem::InjectKeyUp(KeyCode k) { queue_.push_back({Event::Kind::KeyUp, static_cast<int>(k), {}}); }
void InputSystem::InjectMouseMove(const Vector2& p) { queue_.push_back({Event::Kind::MouseMove, 0, p}); }
void InputSystem::InjectMouseButtonDown(int b, const Vector2& p) {
  if (ValidButton(b)) queue_.push_back({Event::Kind::MouseDown, b, p});
}
void InputSystem::InjectMouseButtonUp(int b, const Vector2& p) {
  if (ValidButton(b)) queue_.push_back({Event::Kind::MouseUp, b, p});
}
void InputSystem::InjectTouchDown(int id, const Vector2& p) {
  // Negative pointer ids belong to the mouse buttons, so a touch with one is dropped here.
  if (id >= 0) queue_.push_back({Event::Kind::TouchDown, id, p});
}
void InputSystem::InjectTouchMove(int id, const Vector2& p) {
  if (id >= 0) queue_.push_back({Event::Kind::TouchMove, id, p});
}
void InputSystem::InjectTouchUp(int id, const Vector2& p) {
  if (id >= 0) queue_.push_back({Event::Kind::TouchUp, id, p});
}
void InputSystem::InjectTouchCancel(int id) {
  if (id >= 0) queue_.push_back({Event::Kind::TouchCancel, id, {}});
}
void InputSystem::InjectReleaseAll() { queue_.push_back({Event::Kind::ReleaseAll, 0, {}}); }

// Null and repeated listeners are ignored, so an event reaches a listener once. The pointers are
// not owned: a listener must be removed before it is destroyed.
void InputSystem::AddPointerListener(PointerListener* l) {
  if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void InputSystem::RemovePointerListener(PointerListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// Skips ended touches, which stay in touches_ until the next OnInput. A finger that lifts and
// lands again within one frame therefore gets a second entry. The pointer holds only until
// touches_ next changes size.
Touch* InputSystem::FindTouch(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void InputSystem::OnInput() {
  std::vector<PointerListener*> ls = listeners_;
  for (PointerListener* l : ls) l->BeginInputFrame();

  // Cleared after BeginInputFrame, so listeners still see the previous frame's edges there.
  down_.clear();
  up_.clear();
  primaryPressedThisFrame_ = false;
  // Touches that ended last frame are gone; the others stand still until they move.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  // Events injected by a handler while these are applied land in the emptied queue_ and wait for
  // the next frame, and they cannot disturb this loop.
  std::vector<Event> events;
  events.swap(queue_);
  for (const Event& e : events) Apply(e);

  // One drag per frame however many moves arrived, and none in the frame of the press itself.
  if (primaryHeld_ && !primaryPressedThisFrame_ && mouseTarget_) SendMouse(&Component::OnMouseDrag);

  ls = listeners_;
  for (PointerListener* l : ls) l->EndInputFrame();
}

void InputSystem::KeyDown(KeyCode k) {
  // Only a key that was not held enters down_, so key repeat gives no new edge. A down and an up
  // in the same frame leave the key in both down_ and up_, but not in held_.
  if (held_.insert(k).second) down_.insert(k);
}

void InputSystem::KeyUp(KeyCode k) {
  if (held_.erase(k)) up_.insert(k);
}

// Walks a copy, because a listener may add or remove listeners while handling the event. The
// second lookup skips one removed meanwhile; one added meanwhile first hears the next event.
void InputSystem::Notify(PointerEvent::Type t, int id, const Vector2& p) {
  PointerEvent e{t, id, p};
  std::vector<PointerListener*> ls = listeners_;
  for (PointerListener* l : ls)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->OnPointerEvent(e);
}

void InputSystem::Apply(const Event& e) {
  using K = Event::Kind;
  switch (e.kind) {
    case K::KeyDown:
      KeyDown(static_cast<KeyCode>(e.code));
      break;
    case K::KeyUp:
      KeyUp(static_cast<KeyCode>(e.code));
      break;
    case K::MouseMove:
      mousePosition_ = e.position;
      // The left pointer reports moves even with no button held, which gives hovering; the right
      // and middle pointers move only while pressed.
      Notify(PointerEvent::Type::Move, kMouseLeftPointer, e.position);
      for (int b = 1; b <= 2; ++b)
        if (GetKey(MouseKey(b))) Notify(PointerEvent::Type::Move, -1 - b, e.position);
      break;
    case K::MouseDown:
      mousePosition_ = e.position;
      if (GetKey(MouseKey(e.code))) break;  // already held
      KeyDown(MouseKey(e.code));
      // Button to pointer id: 0 gives -1, 1 gives -2, 2 gives -3.
      Notify(PointerEvent::Type::Down, -1 - e.code, e.position);
      if (e.code == 0) PrimaryDown(e.position);
      break;
    case K::MouseUp:
      mousePosition_ = e.position;
      if (!GetKey(MouseKey(e.code))) break;
      KeyUp(MouseKey(e.code));
      Notify(PointerEvent::Type::Up, -1 - e.code, e.position);
      if (e.code == 0) PrimaryUp();
      break;
    case K::TouchDown: {
      if (Touch* t = FindTouch(e.code)) {  // a repeated down: the finger is simply there now
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        break;
      }
      Touch t;
      t.fingerId = e.code;
      t.position = t.rawPosition = e.position;
      t.phase = TouchPhase::Began;
      touches_.push_back(t);
      Notify(PointerEvent::Type::Down, e.code, e.position);
      // A finger stands in for the mouse only if no other finger does and the left button is up.
      // Listeners hear of it under its finger id alone, not as pointer -1. When it lifts, a finger
      // already down does not take over; the next new touch can.
      if (simulateMouseWithTouches && mouseTouch_ == kNoTouch && !GetKey(KeyCode::Mouse0)) {
        mouseTouch_ = e.code;
        mousePosition_ = e.position;
        KeyDown(KeyCode::Mouse0);
        PrimaryDown(e.position);
      }
      break;
    }
    case K::TouchMove: {
      Touch* t = FindTouch(e.code);
      if (!t) break;
      // Adds up over the frame: moves from x 10 to 14 and then to 17 give 4 + 3 = 7.
      t->deltaPosition = t->deltaPosition + (e.position - t->position);
      t->position = e.position;
      // A touch that lands and moves in one frame stays Began, so its start is not lost to readers
      // of touches().
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      Notify(PointerEvent::Type::Move, e.code, e.position);
      if (e.code == mouseTouch_) mousePosition_ = e.position;
      break;
    }
    case K::TouchUp:
    case K::TouchCancel: {
      Touch* t = FindTouch(e.code);
      if (!t) break;
      bool cancel = e.kind == K::TouchCancel;
      // A cancel event carries no position, so the touch keeps its last one.
      if (!cancel) {
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
      }
      t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
      Vector2 at = t->position;
      Notify(cancel ? PointerEvent::Type::Cancel : PointerEvent::Type::Up, e.code, at);
      if (e.code == mouseTouch_) {
        mouseTouch_ = kNoTouch;
        mousePosition_ = at;
        KeyUp(KeyCode::Mouse0);
        PrimaryUp();
      }
      break;
    }
    case K::ReleaseAll: {
      // Runs while held_ is still filled, since it shows which buttons to cancel. The left one is
      // skipped when a finger holds it: that finger's own cancel follows below.
      for (int b = 0; b <= 2; ++b)
        if (GetKey(MouseKey(b)) && !(b == 0 && mouseTouch_ != kNoTouch)) Notify(PointerEvent::Type::Cancel, -1 - b, mousePosition_);
      std::vector<int> ids;
      for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) ids.push_back(t.fingerId);
      for (int id : ids) Apply({K::TouchCancel, id, {}});
      // A copy, because KeyUp erases from held_.
      std::set<KeyCode> keys = held_;
      for (KeyCode k : keys) KeyUp(k);
      // Also ends a press begun by PressObject, which holds no key. It does nothing if the press
      // is already over.
      PrimaryUp();
      break;
    }
  }
}

void InputSystem::PrimaryDown(const Vector2& p) {
  primaryHeld_ = true;
  primaryPressedThisFrame_ = true;
  mouseTarget_ = picker_ ? picker_(p) : nullptr;
  if (mouseTarget_ && mouseTarget_->destroyed()) mouseTarget_ = nullptr;
  if (mouseTarget_) SendMouse(&Component::OnMouseDown);
}

// The held flag drops before the hook, so ReleaseObject called from OnMouseUp returns false
// instead of sending it again. The target is cleared after, as SendMouse reads it.
void InputSystem::PrimaryUp() {
  if (!primaryHeld_) return;
  primaryHeld_ = false;
  if (mouseTarget_) SendMouse(&Component::OnMouseUp);
  mouseTarget_ = nullptr;
}

// Leaves Mouse0, mousePosition_ and the pointer listeners untouched; only the object's mouse hooks
// are driven.
bool InputSystem::PressObject(GameObject& target) {
  if (primaryHeld_ || target.destroyed()) return false;
  primaryHeld_ = true;
  primaryPressedThisFrame_ = false;  // pressed between frames: its first drag comes next frame
  mouseTarget_ = &target;
  SendMouse(&Component::OnMouseDown);
  return true;
}

bool InputSystem::ReleaseObject() {
  if (!primaryHeld_) return false;
  PrimaryUp();
  return true;
}

// Collects the components first, so a hook that adds one does not upset the loop. Each is checked
// just before its call, so one disabled by an earlier hook is passed over.
void InputSystem::SendMouse(void (Component::*hook)()) {
  GameObject* target = mouseTarget_;
  if (!target || target->destroyed() || !target->activeInHierarchy()) return;
  std::vector<Component*> comps;
  for (const auto& c : target->components()) comps.push_back(c.get());
  for (Component* c : comps)
    if (c->isActiveAndEnabled()) (c->*hook)();
}

// Only the target is forgotten. The primary pointer stays held, so its later release sends
// nothing, and PressObject is refused until then.
void InputSystem::OnSceneUnloading(Scene& s) {
  if (mouseTarget_ && mouseTarget_->scene() == &s) mouseTarget_ = nullptr;
}

}  // namespace engine
