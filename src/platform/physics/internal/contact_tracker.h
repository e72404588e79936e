#pragma once
// Turns the touching collider pairs of each step into trigger enter / stay / exit and
// collision enter events, and delivers them. A pair counts once per step however many
// contact points it has; events go out in a fixed order (by collider id) so runs repeat.
// Enter and exit go out per collider pair; a stay goes out at most once per step to each
// receiving component for each trigger and body, however many colliders of the body are
// inside it (a bike with a trigger child in a road volume hears one stay a step, not two).
#include <cstdint>
#include <vector>

#include "platform/physics/collision.h"

namespace engine {
class Component;
class GameObject;
class Scene;
}

namespace engine::physics_internal {

struct TouchSide {
  uint64_t id = 0;
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
  Vector3 velocity;
};

class ContactTracker {
 public:
  // A touch seen this step. `contact` is null for triggers; its normal points toward `x`.
  void Add(const TouchSide& x, const TouchSide& y, bool trigger, const ContactPoint* contact);
  // Compares this step's touches with the last step's and calls the components.
  void Dispatch();
  // The collider left the simulation: its trigger pairs end with an exit on the next dispatch.
  void ColliderRemoved(uint64_t id);
  // The scene is going away: forget every pair that involves its colliders, sending nothing.
  void ForgetScene(const Scene& scene);

  size_t touchingPairs() const { return current_.size(); }
  bool Touching(uint64_t a, uint64_t b) const;

 private:
  struct Touch {
    uint64_t a, b;   // a < b
    bool trigger;
    TouchSide sa, sb;
    std::vector<ContactPoint> contacts;  // normals toward a
    bool operator<(const Touch& o) const {
      if (a != o.a) return a < o.a;
      if (b != o.b) return b < o.b;
      return trigger < o.trigger;
    }
    bool SameKey(const Touch& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
  };
  // A touch's place in the order, sorted in its stead.
  struct SortKey {
    uint64_t a, b;
    bool trigger;
    size_t index;  // in next_
    bool operator<(const SortKey& o) const {
      if (a != o.a) return a < o.a;
      if (b != o.b) return b < o.b;
      return trigger < o.trigger;
    }
  };
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    Kind kind;
    Touch touch;
  };

  // Who hears a stay, and from which trigger and which body: the once-a-step key.
  struct StayKey {
    const Component* receiver;
    const void* trigger;
    const void* body;
    bool operator==(const StayKey&) const = default;
  };

  void Deliver(const Event& e);
  void DeliverStay(const TouchSide& self, const TouchSide& other);
  void DeliverCollision(const Touch& t, bool toA);

  // Calls `hook` on the components of the collider's object and of its body's object, if
  // that is another one, that listen to `which`. Inactive objects and destroyed components
  // hear nothing.
  template <typename Hook>
  void ForEachReceiver(const TouchSide& side, ContactHook which, Hook hook);
  // The components of an object that listen to one hook, picked from its list once and
  // kept: an object's list only ever grows (a destroyed component stays in it, marked, and
  // hears nothing), so while it is as long as it was the pick stands. Objects are known by
  // their serial, which no other object ever has. Each of the bikes' objects has many
  // components and meets several triggers a step.
  struct Pick {
    uint64_t serial = 0;  // no object's
    ContactHook which{};
    size_t size = 0;
    std::vector<Component*> listeners;
  };
  static constexpr size_t kPicks = 256;
  const Pick& ListenersOf(const GameObject& o, ContactHook which);
  Pick picks_[kPicks];

  std::vector<Touch> current_;
  std::vector<Touch> next_;
  std::vector<Event> pendingExits_;
  std::vector<StayKey> staysHeard_;  // this step's
  // Room kept between steps for Dispatch's lists.
  std::vector<Touch> nowBuffer_;
  std::vector<SortKey> orderBuffer_;
  std::vector<Event> exitBuffer_, enterBuffer_, stayBuffer_;
};

}  // namespace engine::physics_internal
