#include "platform/window/key_buttons.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/platform_overlay.h"

namespace engine {

KeyButtonBridge::KeyButtonBridge() { SetLayout(DefaultLayout()); }

std::vector<KeyBinding> KeyButtonBridge::DefaultLayout() {
  const std::vector<std::string> gas{"ControllerButtons/Gas", "Gas"};
  const std::vector<std::string> brake{"ControllerButtons/Brake", "Brake"};
  const std::vector<std::string> left{"ControllerButtons/Left", "Left"};
  const std::vector<std::string> right{"ControllerButtons/Right", "Right"};
  // One pair of kick controls per bike; whichever pair the race shows is pressed.
  const std::vector<std::string> kickLeft{"KickLeft1", "KickLeft2", "KickLeft3"};
  const std::vector<std::string> kickRight{"KickRight1", "KickRight2", "KickRight3"};
  return {
      {KeyCode::UpArrow, gas},        {KeyCode::W, gas},
      {KeyCode::DownArrow, brake},    {KeyCode::S, brake},
      {KeyCode::LeftArrow, left},     {KeyCode::A, left},
      {KeyCode::RightArrow, right},   {KeyCode::D, right},
      {KeyCode::Z, kickLeft},         {KeyCode::X, kickRight},
      {KeyCode::P, {"PAUSEBUTTON"}},
      {KeyCode::R, {"resetbtn"}},
  };
}

void KeyButtonBridge::SetLayout(std::vector<KeyBinding> layout) {
  for (size_t i = 0; i < held_.size(); ++i) Release(i);
  layout_ = std::move(layout);
  held_.assign(layout_.size(), Held{});
}

int KeyButtonBridge::PointerFor(KeyCode key) const {
  for (size_t i = 0; i < layout_.size(); ++i)
    if (layout_[i].key == key) return kFirstKeyPointer + static_cast<int>(i);
  return -1;
}

GameObject* KeyButtonBridge::Pressing(KeyCode key) const {
  auto* events = World::current().FindService<EventSystem>();
  for (size_t i = 0; i < layout_.size(); ++i)
    if (layout_[i].key == key && held_[i].down && events)
      return events->pressedObject(kFirstKeyPointer + static_cast<int>(i));
  return nullptr;
}

GameObject* KeyButtonBridge::FindTarget(const KeyBinding& b) const {
  World& w = World::current();
  for (const std::string& name : b.targets) {
    GameObject* o = name.find('/') != std::string::npos ? w.FindPath(name, false) : w.Find(name, true);
    if (o && o->activeInHierarchy() && o->GetComponent<RectTransform>() && EventSystem::TakesInput(*o)) return o;
  }
  return nullptr;
}

void KeyButtonBridge::Release(size_t i) {
  if (i >= held_.size() || !held_[i].down) return;
  held_[i] = Held{};
  if (auto* events = World::current().FindService<EventSystem>()) {
    int id = kFirstKeyPointer + static_cast<int>(i);
    const PointerEventData* p = events->pointer(id);
    events->PointerUp(id, p ? p->position : Vector2{});
  }
}

void KeyButtonBridge::OnInput() {
  auto* input = World::current().FindService<InputSystem>();
  if (!input) return;
  if (PlatformOverlay::Modal()) {
    // A full-screen ad or the consent form covers the buttons: keys press nothing under it,
    // and what they held lets go, as a finger's press ends when an ad takes the screen.
    for (size_t i = 0; i < held_.size(); ++i) Release(i);
    return;
  }
  for (size_t i = 0; i < layout_.size(); ++i) {
    KeyCode key = layout_[i].key;
    if (input->GetKeyUp(key) || (held_[i].down && !input->GetKey(key))) Release(i);
    if (!input->GetKeyDown(key) || held_[i].down) continue;
    // Another key already holds this button (W and the up arrow): one press is enough.
    GameObject* target = FindTarget(layout_[i]);
    if (!target) continue;
    bool taken = false;
    for (size_t j = 0; j < held_.size(); ++j)
      if (j != i && held_[j].down && held_[j].target == target) taken = true;
    if (taken) continue;
    Vector2 at = target->GetComponent<RectTransform>()->screenCenter();
    EventSystem::Instance().PointerDown(kFirstKeyPointer + static_cast<int>(i), at);
    held_[i] = Held{target, true};
  }
}

void KeyButtonBridge::OnApplicationPause(bool paused) {
  // The input system releases held keys when focus goes; the buttons they hold let go too.
  if (paused)
    for (size_t i = 0; i < held_.size(); ++i) Release(i);
}

}  // namespace engine

namespace engine {

void KeyButtonBridge::OnSceneUnloading(Scene&) {
  // The event system drops the scene's presses itself; the keys start afresh in the next one.
  held_.assign(layout_.size(), Held{});
}

}  // namespace engine
