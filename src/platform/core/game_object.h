#pragma once
// A scene object: name, tag, layer, active flag, a Transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/noted.h"
#include "platform/core/transform.h"
#include "platform/core/value.h"

namespace engine {

class Scene;

class GameObject {
 public:
  GameObject(std::string name, Scene* scene);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  // Made in the scene being built, else in the active scene.
  static GameObject& Create(std::string name, Transform* parent = nullptr);

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  Noted<int> layer = 0;  // noted: physics reads colliders' layers only after a write

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool destroyed() const { return destroyed_; }
  uint64_t serial() const { return serial_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // Scripts ask the same objects for the same types every frame: each answer is kept until
  // a component is added or destroyed here.
  template <typename T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : lookups_)
      if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : components_)
      if (!c->destroyed())
        if (auto* p = dynamic_cast<T*>(c.get())) {
          found = p;
          break;
        }
    lookups_.push_back({type, found});
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* p = GetComponent<T>()) return p;
    for (Transform* c : transform_.children())
      if (auto* p = c->gameObject().template GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same into a list the caller keeps (emptied first), for a walk made every frame.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* p = t->gameObject().template GetComponent<T>()) return p;
    return nullptr;
  }
  // A component by its class name (as scripts name it).
  Component* GetComponentByName(std::string_view className) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the operation on every component that has it.
  void SendMessage(std::string_view operation, const Value& arg = {}, bool requireReceiver = true);

  // Lookups over the loaded scenes.
  static GameObject* Find(std::string_view name);              // first active object of that name
  static GameObject* FindWithTag(std::string_view tag);        // first active object with that tag
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // Raised whenever a look-up by name, tag, path or component type could answer otherwise:
  // an object made, destroyed, renamed, retagged, switched on or off or moved in the
  // hierarchy (children's order too), a component added or destroyed, a scene or a world
  // made or gone. Code that looks the same names up every frame keeps what it found for as
  // long as this stands still.
  static uint64_t lookupStamp() { return lookupStamp_; }
  static void NoteLookupChange() { ++lookupStamp_; }
  static void Destroy(GameObject* o, float delaySeconds = 0);  // at the end of the frame (or after the delay)
  static void Destroy(Component* c);
  static void DestroyImmediate(GameObject* o);
  static void DontDestroyOnLoad(GameObject* o);

 private:
  friend class World;
  friend class Scene;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    AppendComponents(out);
    for (Transform* c : transform_.children()) c->gameObject().template CollectInChildren<T>(out, includeInactive);
  }
  // The kept GetComponent answer says whether there is any T here at all, so an object
  // without one costs no casts.
  template <typename T>
  void AppendComponents(std::vector<T*>& out) const {
    if (!GetComponent<T>()) return;
    for (const auto& c : components_)
      if (!c->destroyed())
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
  }
  void Attach(std::unique_ptr<Component> c);
  struct Lookup {
    const std::type_info* type;
    void* found;  // the T* found, or null
  };
  mutable std::vector<Lookup> lookups_;

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  Scene* scene_;
  uint64_t serial_ = 0;
  static inline uint64_t lookupStamp_ = 1;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
