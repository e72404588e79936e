/*
 * Creates scene objects, attaches components to them and passes their state changes on. The scene
 * owns each object made by Create, and the object owns its components through components_. Name
 * and tag changes also update the scene's indexes, while activation, attachment and destruction
 * are handed to the current World. The destroyed_ flag guards these paths, so a destroyed object
 * is not indexed, activated or registered again.
 */
#include "platform/core/game_object.h"

#include "platform/core/class_info.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
  World& w = World::current();
  Scene& s = w.sceneForNewObjects();
  auto o = std::make_unique<GameObject>(std::move(name), &s);
  // Taken before the move below, which leaves o empty. The reference stays good because only the
  // ownership moves, not the object.
  GameObject& ref = *o;
  ref.serial_ = w.NextSerial();
  s.Add(std::move(o));
  if (parent) ref.transform_.SetParent(parent, false);
  return ref;
}

void GameObject::SetName(std::string name) {
  if (name == name_) return;
  // The old name is kept because the index entry must be removed under it after name_ has changed.
  // A destroyed object takes the new name but is not put back into the index.
  std::string old = std::move(name_);
  name_ = std::move(name);
  NoteLookupChange();
  if (scene_ && !destroyed_) {
    scene_->UnindexName(this, old);
    scene_->IndexName(this);
  }
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  NoteLookupChange();
  if (scene_ && !destroyed_) {
    scene_->UnindexTag(this, old);
    scene_->IndexTag(this);
  }
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on || destroyed_) return;
  activeSelf_ = on;
  World::current().OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // Both pointers must be set before the World hears of the component, since gameObject() and
  // transform() dereference them unchecked.
  c->gameObject_ = this;
  c->transform_ = &transform_;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  lookups_.clear();
  NoteLookupChange();
  // The refused component stays owned by the object, but its destroyed mark makes
  // GetComponentByName and SendMessage pass over it.
  if (destroyed_) {
    // Never registered: it would outlive the object's scene in the frame loops.
    raw->destroyed_ = true;
    Debug::LogError("Can't add component '" + raw->className() + "' to " + name_ + " because it was destroyed");
    return;
  }
  World::current().OnAttached(*raw);
}

Component* GameObject::GetComponentByName(std::string_view className) const {
  for (const auto& c : components_)
    if (!c->destroyed() && c->className() == className) return c.get();
  return nullptr;
}

void GameObject::SendMessage(std::string_view operation, const Value& arg, bool requireReceiver) {
  bool received = false;
  // Works on a copy of the list because an operation may attach components, and growing
  // components_ would break a loop over it. Components added meanwhile don't get this message, and
  // the destroyed check comes right before each call, so one destroyed by an earlier receiver is
  // skipped.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->destroyed() || !c->HasOperation(operation)) continue;
    // Having the operation is enough to count as a receiver; if the argument doesn't fit,
    // CallOperation logs its own error.
    received = true;
    c->CallOperation(operation, arg);
  }
  if (!received && requireReceiver)
    Debug::LogError("SendMessage " + std::string(operation) + " has no receiver!");
}

GameObject* GameObject::Find(std::string_view name) { return World::current().Find(name, true); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return World::current().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return World::current().FindAllWithTag(tag);
}

void GameObject::Destroy(GameObject* o, float delaySeconds) {
  if (o && !o->destroyed_) World::current().QueueDestroy(*o, delaySeconds);
}
void GameObject::Destroy(Component* c) {
  if (c && !c->destroyed()) World::current().QueueDestroy(*c);
}
void GameObject::DestroyImmediate(GameObject* o) {
  // Unlike Destroy, this also passes on an object already marked destroyed.
  if (o) World::current().DestroyNow(*o);
}
void GameObject::DontDestroyOnLoad(GameObject* o) {
  if (o && !o->destroyed_) World::current().MakePersistent(*o);
}

}  // namespace engine
