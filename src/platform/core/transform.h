#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
// World values are composed from the parent chain when first asked for after a change and
// kept until this transform or one above it moves again.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  const std::string& name() const;

  // Local placement. Writing the value a transform already holds (bit for bit) changes
  // nothing: its world placement, and those below it, stay worked out and no stamp is raised.
  // Layout passes and scripts write the same placement frame after frame.
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) { Store(localPosition_, p); }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) { Store(localRotation_, q.normalized()); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { Store(localRotation_, Quaternion::Euler(e)); }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) { Store(localScale_, s); }

  // World placement.
  Vector3 position() const { return Cached().position; }
  void SetPosition(const Vector3& p);
  Quaternion rotation() const { return Cached().rotation; }
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) { SetPosition(p); SetRotation(q); }
  Vector3 lossyScale() const { return Cached().scale; }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

  void Translate(const Vector3& d, Space space = Space::Self);
  void Rotate(const Vector3& eulerDeg, Space space = Space::Self);
  void Rotate(const Vector3& axis, float deg, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float deg);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path "a/b" below this one; inactive children count.
  Transform* Find(std::string_view nameOrPath) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Raised each time this transform's own placement or parent changes. A world placement
  // is unchanged since stamp S when no transform from here to the root has a stamp above S.
  uint64_t changeStamp() const { return changeStamp_; }
  static uint64_t latestChangeStamp() { return latestStamp_; }
  // The highest stamp from here to the root, kept with the world placement: one read tells
  // whether the world placement changed since a stamp.
  uint64_t worldChangeStamp() const { return Cached().stamp; }
  // Whether worldChangeStamp() is above `stamp`, told without working out a world placement
  // that is not kept (a pass that only asks what moved need not place it).
  bool ChangedSince(uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_) {
      if (t->worldValid_) return t->world_.stamp > stamp;
      if (t->changeStamp_ > stamp) return true;
    }
    return false;
  }
  // For walks over many transforms (the physics' look at every collider each step): asks
  // for what worldChangeStamp reads ahead of the read, which is otherwise a wait on memory.
  void PrefetchWorldChangeStamp() const { __builtin_prefetch(&worldValid_); }

  // Changes anywhere below a transform that reports them, for a pass that wants to know
  // whether a whole tree stood still (the interface's layout): a placement, a parent, the
  // children or their order, an object switched on or off, a component added, removed,
  // enabled or disabled. Marks this transform and everything below it, and whatever is put
  // below it later.
  void ReportChangesUp();
  bool reportsChanges() const { return reportsChanges_; }
  // The stamp of the latest change here or below (0: none since it began to report).
  uint64_t subtreeChangeStamp() const { return subtreeStamp_; }
  // The same leaving out changes of placement alone (a transform's own position, rotation or
  // scale): what a rectangle's size and the tree's make-up depend on. A pass that reads no
  // placements can tell from this one that it would find everything as it left it.
  uint64_t subtreeStructureStamp() const { return subtreeStructureStamp_; }
  // What changes held outside the transform call (an object's activation and components,
  // an interface rectangle's size): raises both stamps here and above when this one reports.
  void NoteSubtreeChange() {
    if (reportsChanges_) RaiseSubtreeStamp(true);
  }
  // A value the local placement is worked out from changed (an interface rectangle's
  // position from its anchors): a move, even where the placement came out bit for bit the same.
  void NotePlacementChange() { Changed(); }

 private:
  struct WorldPlacement {
    uint64_t stamp = 0;  // first: read with worldValid_ just before it
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };
  const WorldPlacement& Cached() const {
    if (!worldValid_) Recompute();
    return world_;
  }
  void Recompute() const;
  template <typename T>
  void Store(T& field, const T& value) {
    if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
    field = value;
    Changed();
  }
  // Forgets the world placement here and below. A transform whose placement is not kept
  // never has one kept below it, so the walk stops at the first one already forgotten.
  void Changed();
  void ForgetWorldPlacement();
  void RaiseSubtreeStamp(bool structural);

  friend class GameObject;
  friend class World;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable bool worldValid_ = false;
  mutable WorldPlacement world_;
  uint64_t changeStamp_ = 0;
  static inline uint64_t latestStamp_ = 0;
  bool reportsChanges_ = false;
  uint64_t subtreeStamp_ = 0;
  uint64_t subtreeStructureStamp_ = 0;
  static inline uint64_t latestSubtreeStamp_ = 0;
};

}  // namespace engine
