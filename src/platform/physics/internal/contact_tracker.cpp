#include "platform/physics/internal/contact_tracker.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_internal {

namespace {

}  // namespace

const ContactTracker::Pick& ContactTracker::ListenersOf(const GameObject& o, ContactHook which) {
  const size_t size = o.components().size();
  Pick& p = picks_[((o.serial() * 8 + which) * 0x9E3779B97F4A7C15ull) >> 56];
  if (p.serial == o.serial() && p.which == which && p.size == size) return p;
  p.serial = o.serial();
  p.which = which;
  p.size = size;
  p.listeners.clear();
  for (const auto& c : o.components())
    if (c->contactHookMask() & which) p.listeners.push_back(c.get());
  return p;
}

template <typename Hook>
void ContactTracker::ForEachReceiver(const TouchSide& side, ContactHook which, Hook hook) {
  GameObject* objects[2] = {&side.collider->gameObject(), side.body ? &side.body->gameObject() : nullptr};
  if (objects[1] == objects[0]) objects[1] = nullptr;
  for (GameObject* o : objects) {
    if (!o || o->destroyed() || !o->activeInHierarchy()) continue;
    // The listeners are copied out first: a hook may add components as it runs (or
    // dispatch again), and the pick it leaves is for the longer list.
    const Pick& pick = ListenersOf(*o, which);
    const size_t count = pick.listeners.size();
    if (count == 0) continue;
    Component* few[8];
    std::vector<Component*> many;
    if (count > std::size(few)) many = pick.listeners;
    else std::copy(pick.listeners.begin(), pick.listeners.end(), few);
    Component* const* receivers = many.empty() ? few : many.data();
    for (size_t i = 0; i < count; ++i)
      if (!receivers[i]->destroyed() && !o->destroyed()) hook(*receivers[i]);
  }
}

namespace {

Collision MakeCollision(const TouchSide& self, const TouchSide& other, const std::vector<ContactPoint>& contacts,
                        bool flip) {
  Collision c;
  c.collider = other.collider;
  c.gameObject = &other.collider->gameObject();
  c.rigidbody = other.body;
  c.transform = other.body ? &other.body->transform() : &other.collider->transform();
  c.relativeVelocity = self.velocity - other.velocity;
  c.contacts.reserve(contacts.size());
  for (ContactPoint p : contacts) {
    if (flip) p.normal = -p.normal;
    p.thisCollider = self.collider;
    p.otherCollider = other.collider;
    c.contacts.push_back(p);
  }
  return c;
}

}  // namespace

void ContactTracker::Add(const TouchSide& x, const TouchSide& y, bool trigger, const ContactPoint* contact) {
  Touch t;
  bool swap = y.id < x.id;
  t.sa = swap ? y : x;
  t.sb = swap ? x : y;
  t.a = t.sa.id;
  t.b = t.sb.id;
  t.trigger = trigger;
  if (contact && !trigger) {
    ContactPoint p = *contact;
    if (swap) p.normal = -p.normal;
    t.contacts.push_back(p);
  }
  next_.push_back(std::move(t));
}

bool ContactTracker::Touching(uint64_t a, uint64_t b) const {
  if (b < a) std::swap(a, b);
  for (const Touch& t : current_)
    if (t.a == a && t.b == b) return true;
  return false;
}

void ContactTracker::Dispatch() {
  // One entry per pair, its contact points gathered. The keys are sorted rather than the
  // touches, which are large: the same comparisons on the same sequence, so the same order,
  // contact points of one pair included.
  std::vector<SortKey> order = std::move(orderBuffer_);
  order.clear();
  for (size_t k = 0; k < next_.size(); ++k) order.push_back({next_[k].a, next_[k].b, next_[k].trigger, k});
  std::sort(order.begin(), order.end());
  // The lists are taken from buffers kept from the last step (a hook that somehow dispatched
  // again would find them empty and make its own), so a step allocates nothing for them.
  std::vector<Touch> now = std::move(nowBuffer_);
  now.clear();
  now.reserve(next_.size());
  for (const SortKey& key : order) {
    Touch& t = next_[key.index];
    if (!now.empty() && now.back().SameKey(t)) {
      auto& into = now.back().contacts;
      into.insert(into.end(), t.contacts.begin(), t.contacts.end());
    } else {
      now.push_back(std::move(t));
    }
  }
  next_.clear();
  order.clear();
  orderBuffer_ = std::move(order);

  std::vector<Event> exits = std::move(pendingExits_);
  pendingExits_ = std::move(exitBuffer_);
  pendingExits_.clear();
  std::vector<Event> enters = std::move(enterBuffer_), stays = std::move(stayBuffer_);
  enters.clear();
  stays.clear();
  size_t i = 0, j = 0;
  while (i < current_.size() || j < now.size()) {
    if (j == now.size() || (i < current_.size() && current_[i] < now[j])) {
      if (current_[i].trigger) exits.push_back({Kind::TriggerExit, current_[i]});
      ++i;
    } else if (i == current_.size() || now[j] < current_[i]) {
      enters.push_back({now[j].trigger ? Kind::TriggerEnter : Kind::CollisionEnter, now[j]});
      ++j;
    } else {
      if (now[j].trigger) stays.push_back({Kind::TriggerStay, now[j]});
      ++i;
      ++j;
    }
  }
  for (Touch& t : now) t.contacts.clear();
  current_.swap(now);
  now.clear();
  nowBuffer_ = std::move(now);

  // Game code may enable, disable or destroy colliders from here on: it changes current_
  // and pendingExits_, never the lists being delivered.
  staysHeard_.clear();
  for (const auto* list : {&exits, &enters, &stays})
    for (const Event& e : *list) Deliver(e);
  exits.clear();
  enters.clear();
  stays.clear();
  exitBuffer_ = std::move(exits);
  enterBuffer_ = std::move(enters);
  stayBuffer_ = std::move(stays);
}

void ContactTracker::Deliver(const Event& e) {
  const Touch& t = e.touch;
  switch (e.kind) {
    case Kind::TriggerEnter:
      ForEachReceiver(t.sa, kHookTriggerEnter, [&](Component& c) { c.OnTriggerEnter(*t.sb.collider); });
      ForEachReceiver(t.sb, kHookTriggerEnter, [&](Component& c) { c.OnTriggerEnter(*t.sa.collider); });
      break;
    case Kind::TriggerStay:
      DeliverStay(t.sa, t.sb);
      DeliverStay(t.sb, t.sa);
      break;
    case Kind::TriggerExit:
      ForEachReceiver(t.sa, kHookTriggerExit, [&](Component& c) { c.OnTriggerExit(*t.sb.collider); });
      ForEachReceiver(t.sb, kHookTriggerExit, [&](Component& c) { c.OnTriggerExit(*t.sa.collider); });
      break;
    case Kind::CollisionEnter:
      DeliverCollision(t, true);
      DeliverCollision(t, false);
      break;
  }
}

void ContactTracker::DeliverStay(const TouchSide& self, const TouchSide& other) {
  // The trigger of the pair is the other side's collider when it is one, else this side's.
  // Two triggers: a volume without a body (a road, a checkpoint) is the trigger, and what
  // rides a body is what is inside it.
  const bool otherIsVolume = other.collider->isTrigger && !(self.collider->isTrigger && !self.body && other.body);
  const TouchSide& trigger = otherIsVolume ? other : self;
  const TouchSide& inside = otherIsVolume ? self : other;
  const void* body = inside.body ? static_cast<const void*>(inside.body) : inside.collider;
  ForEachReceiver(self, kHookTriggerStay, [&](Component& c) {
    const StayKey key{&c, trigger.collider, body};
    if (std::find(staysHeard_.begin(), staysHeard_.end(), key) != staysHeard_.end()) return;
    staysHeard_.push_back(key);
    c.OnTriggerStay(*other.collider);
  });
}

void ContactTracker::DeliverCollision(const Touch& t, bool toA) {
  const TouchSide& self = toA ? t.sa : t.sb;
  const TouchSide& other = toA ? t.sb : t.sa;
  Collision collision = MakeCollision(self, other, t.contacts, !toA);
  ForEachReceiver(self, kHookCollisionEnter, [&](Component& c) { c.OnCollisionEnter(collision); });
}

void ContactTracker::ColliderRemoved(uint64_t id) {
  auto gone = std::stable_partition(current_.begin(), current_.end(), [id](const Touch& t) { return t.a != id && t.b != id; });
  for (auto it = gone; it != current_.end(); ++it)
    if (it->trigger) pendingExits_.push_back({Kind::TriggerExit, *it});
  current_.erase(gone, current_.end());
}

void ContactTracker::ForgetScene(const Scene& scene) {
  auto inScene = [&scene](const Touch& t) {
    return t.sa.collider->gameObject().scene() == &scene || t.sb.collider->gameObject().scene() == &scene ||
           (t.sa.body && t.sa.body->gameObject().scene() == &scene) ||
           (t.sb.body && t.sb.body->gameObject().scene() == &scene);
  };
  current_.erase(std::remove_if(current_.begin(), current_.end(), inScene), current_.end());
  pendingExits_.erase(std::remove_if(pendingExits_.begin(), pendingExits_.end(),
                                     [&](const Event& e) { return inScene(e.touch); }),
                      pendingExits_.end());
  next_.clear();
}

}  // namespace engine::physics_internal
