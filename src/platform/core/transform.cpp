/*
 * Keeps local placement as the stored truth and world placement as a cache built from it.
 * World-space setters convert into the parent's space and store a local value; a write that alters
 * one goes through Changed, which raises a stamp and drops the caches here and below. The next
 * read rebuilds them, parents first. Where changes are reported, a second stamp also climbs to the
 * root.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

const std::string& Transform::name() const { return owner_->name(); }

void Transform::Recompute() const {
  if (parent_) {
    // Cached fills the parent first, so a valid cache never sits under an invalid one. With an
    // unrotated parent at x = 10 and scale 2, local x = 1 gives 10 + 2 * 1 = 12.
    const WorldPlacement& up = parent_->Cached();
    world_.position = up.position + up.rotation * Vector3::Scale(up.scale, localPosition_);
    world_.rotation = (up.rotation * localRotation_).normalized();
    world_.scale = Vector3::Scale(up.scale, localScale_);
    // Taking the larger stamp makes a move of any ancestor show in this one number.
    world_.stamp = std::max(changeStamp_, up.stamp);
  } else {
    world_ = {changeStamp_, localPosition_, localRotation_, localScale_};
  }
  worldValid_ = true;
}

void Transform::Changed() {
  // Stamped before the early return below, so ChangedSince sees the move even when no world
  // placement was kept.
  changeStamp_ = ++latestStamp_;
  if (reportsChanges_) RaiseSubtreeStamp(false);
  if (!worldValid_) return;
  ForgetWorldPlacement();
}

void Transform::RaiseSubtreeStamp(bool structural) {
  const uint64_t stamp = ++latestSubtreeStamp_;
  for (Transform* t = this; t; t = t->parent_) {
    t->subtreeStamp_ = stamp;
    if (structural) t->subtreeStructureStamp_ = stamp;
  }
}

void Transform::ReportChangesUp() {
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->reportsChanges_ = true;
    // A child that already reports has its whole subtree marked, so it can be skipped.
    for (Transform* c : t->children_)
      if (!c->reportsChanges_) stack.push_back(c);
  }
}

void Transform::ForgetWorldPlacement() {
  worldValid_ = false;
  for (Transform* c : children_)
    if (c->worldValid_) c->ForgetWorldPlacement();
}

void Transform::SetPosition(const Vector3& p) {
  Store(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  Store(localRotation_, (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 local = Quaternion::Inverse(rotation()) * (p - position());
  Vector3 s = lossyScale();
  // A scale of almost zero divides by 1 instead, which keeps the result free of infinities.
  auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
  return {local.x / safe(s.x), local.y / safe(s.y), local.z / safe(s.z)};
}

void Transform::Translate(const Vector3& d, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& eulerDeg, Space space) {
  Quaternion e = Quaternion::Euler(eulerDeg);
  // Self multiplies on the right, turning about the transform's own axes; World multiplies on the
  // left, turning about the world's.
  if (space == Space::Self) {
    Store(localRotation_, (localRotation_ * e).normalized());
  } else
    SetRotation(e * rotation());
}

void Transform::Rotate(const Vector3& axis, float deg, Space space) {
  if (space == Space::Self) {
    Store(localRotation_, (localRotation_ * Quaternion::AngleAxis(deg, axis)).normalized());
  } else
    SetRotation(Quaternion::AngleAxis(deg, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float deg) {
  Quaternion q = Quaternion::AngleAxis(deg, axis);
  // Swings the offset from the point: 180 degrees about up through x = 5 takes x = 7 to x = 3. The
  // turn below then applies to the orientation.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  Vector3 d = worldTarget - position();
  // Closer than about a millionth of a unit there is no usable direction, so the rotation stays.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  // World values must be read before relinking, as afterwards they would be composed from the new
  // parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) {
    parent_->NoteSubtreeChange();
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // Done before Changed, so that the move is already reported up the new chain.
  if (parent_ && parent_->reportsChanges_ && !reportsChanges_) ReportChangesUp();
  Changed();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
    // Written past Store, hence the explicit Changed. World scale 6 under a parent of scale 2
    // becomes local 3.
    localScale_ = {ws.x / safe(ps.x), ws.y / safe(ps.y), ws.z / safe(ps.z)};
    Changed();
  }
  World::current().OnParentChanged(*owner_);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    // For "a/b" the slash is at 1, so part is "a" and "b" is left for the next round; without a
    // slash, part is the whole rest. The first child with a matching name is taken, with no return
    // to a later namesake if the path fails below it.
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->name() == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path never leaves this transform and gives null.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // The erase closes the gap and keeps the other siblings in order.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  sib.push_back(this);
  NoteSubtreeChange();
  GameObject::NoteLookupChange();
}

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  sib.insert(sib.begin(), this);
  NoteSubtreeChange();
  GameObject::NoteLookupChange();
}

}  // namespace engine
