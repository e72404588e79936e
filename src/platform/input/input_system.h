#pragma once
// The input state of the current World. Window backends, scenario scripts and tests inject
// events at any time; they are applied in order at the start of the next frame's input phase,
// so "down this frame" and "up this frame" hold for exactly one frame, whatever reads them.
//
// Pointers: the mouse's buttons are pointers -1 (left), -2 (right), -3 (middle); touches are
// pointers 0 and up (their finger ids). Screen positions are pixels from the bottom-left corner.
// Pointer events are handed on, as they are applied, to the pointer listeners (the UI's event
// system). The primary pointer (the left mouse button, or the first touch when touches
// stand in for the mouse) also drives OnMouseDown / OnMouseDrag / OnMouseUp on the scene object
// that the object picker finds under it.
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/service.h"
#include "platform/input/key_code.h"

namespace engine {

class GameObject;
class Scene;

// Finds the scene object whose collider lies under a screen point (a ray from the main camera),
// or null. Physics or the program plugs one in; without one, nothing receives mouse events.
using ObjectPicker = std::function<GameObject*(const Vector2& screenPoint)>;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;     // where it went down
  Vector2 deltaPosition;   // moved since last frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

struct PointerEvent {
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  int pointerId = -1;
  Vector2 position;
};

class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual void BeginInputFrame() {}                    // before this frame's events
  virtual void OnPointerEvent(const PointerEvent& e) = 0;
  virtual void EndInputFrame() {}                      // after them
};

constexpr int kMouseLeftPointer = -1;
constexpr int kMouseRightPointer = -2;
constexpr int kMouseMiddlePointer = -3;

class InputSystem : public Service {
 public:
  static InputSystem& Instance();

  // Injection (queued until the next input phase).
  void InjectKeyDown(KeyCode k);
  void InjectKeyUp(KeyCode k);
  void InjectMouseMove(const Vector2& position);
  void InjectMouseButtonDown(int button, const Vector2& position);  // 0 left, 1 right, 2 middle
  void InjectMouseButtonUp(int button, const Vector2& position);
  void InjectTouchDown(int fingerId, const Vector2& position);
  void InjectTouchMove(int fingerId, const Vector2& position);
  void InjectTouchUp(int fingerId, const Vector2& position);
  void InjectTouchCancel(int fingerId);
  // The window lost focus: every held key is released and every pointer cancelled.
  void InjectReleaseAll();
  size_t pendingEvents() const { return queue_.size(); }

  // State, as of this frame's input phase.
  bool GetKey(KeyCode k) const { return held_.count(k) != 0; }
  bool GetKeyDown(KeyCode k) const { return down_.count(k) != 0; }
  bool GetKeyUp(KeyCode k) const { return up_.count(k) != 0; }
  bool anyKey() const { return !held_.empty(); }
  bool anyKeyDown() const { return !down_.empty(); }
  const Vector2& mousePosition() const { return mousePosition_; }
  const std::vector<Touch>& touches() const { return touches_; }
  // While true (the default), the first touch also acts as the left mouse button.
  bool simulateMouseWithTouches = true;

  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool v) { cursorVisible_ = v; }

  void SetObjectPicker(ObjectPicker picker) { picker_ = std::move(picker); }
  bool hasObjectPicker() const { return static_cast<bool>(picker_); }
  // The object that took the primary pointer's press (OnMouseDown), until it is released.
  GameObject* mouseTarget() const { return mouseTarget_; }
  // Scripts: the primary pointer goes down on that object now, as if the picker had found it
  // (false, and nothing sent, while the primary pointer is already held); released by
  // ReleaseObject, which sends OnMouseUp. OnMouseDrag follows every frame in between.
  bool PressObject(GameObject& target);
  bool ReleaseObject();

  void AddPointerListener(PointerListener* l);
  void RemovePointerListener(PointerListener* l);

  void OnInput() override;
  void OnSceneUnloading(Scene& s) override;

 private:
  struct Event {
    enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, TouchDown, TouchMove, TouchUp, TouchCancel, ReleaseAll };
    Kind kind;
    int code = 0;  // key code, mouse button or finger id
    Vector2 position;
  };
  void Apply(const Event& e);
  void KeyDown(KeyCode k);
  void KeyUp(KeyCode k);
  void Notify(PointerEvent::Type t, int pointerId, const Vector2& p);
  void PrimaryDown(const Vector2& p);
  void PrimaryUp();
  void SendMouse(void (Component::*hook)());
  Touch* FindTouch(int fingerId);

  std::vector<Event> queue_;
  std::set<KeyCode> held_, down_, up_;
  Vector2 mousePosition_;
  std::vector<Touch> touches_;
  std::map<int, Vector2> lastTouchPosition_;
  int mouseTouch_ = -1000;           // finger standing in for the mouse, if any
  bool primaryHeld_ = false;
  bool primaryPressedThisFrame_ = false;
  bool cursorVisible_ = true;
  ObjectPicker picker_;
  GameObject* mouseTarget_ = nullptr;
  std::vector<PointerListener*> listeners_;
};

}  // namespace engine
