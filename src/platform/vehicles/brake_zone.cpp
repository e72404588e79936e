/*
 * Finds the lowest speed limit among the boxes that hold a point. Zones and containers enter
 * themselves in the world's BrakeZoneRegistry when enabled and leave it when disabled or
 * destroyed. A question to the whole registry normally looks up one ground cell and tests the
 * zones in it; the cells are rebuilt lazily, by the first such question after a change. A question
 * about one container scans the zone list instead, whether or not that container is enabled.
 */
#include "platform/vehicles/brake_zone.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

const ClassInfo& BrakeZone::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<BrakeZone>("BrakeZone")
                                    .Field("targetSpeed", &BrakeZone::targetSpeed)
                                    .Field("size", &BrakeZone::size);
  return info;
}

bool BrakeZone::Contains(const Vector3& p) const {
  const Transform& t = transform();
  // Rivals ask every step about every zone, and nearly all are far away: a point outside the
  // sphere around the box (with room for rounding) is outside the box, with no rotation done.
  const Vector3 offset = p - t.position();
  // The farthest corner is half of x, the full height and half of z away, since the position is
  // the middle of the bottom face. The default size gives 100 + 100 + 225 = 425, a reach of about
  // 20.6 m.
  const float reach2 = 0.25f * size.x * size.x + size.y * size.y + 0.25f * size.z * size.z;
  if (offset.sqrMagnitude() > reach2 * 1.02f + 0.01f) return false;
  Vector3 local = Quaternion::Inverse(t.rotation()) * offset;
  return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.z) <= size.z * 0.5f && local.y >= 0 &&
         local.y <= size.y;
}

const ClassInfo& BrakeZoneContainer::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<BrakeZoneContainer>("BrakeZoneContainer");
  return info;
}

void BrakeZone::OnEnable() { BrakeZoneRegistry::Instance().Add(this); }
void BrakeZone::OnDisable() { BrakeZoneRegistry::Instance().Remove(this); }
void BrakeZone::OnDestroy() {
  // Instance goes through the current world, so it is asked for only while one exists. If
  // OnDisable has already removed the zone, there is simply nothing left to erase.
  if (World::exists()) BrakeZoneRegistry::Instance().Remove(this);
}

float BrakeZoneContainer::SpeedLimitAt(const Vector3& p) const { return BrakeZoneRegistry::Instance().SpeedLimitAt(p, *this); }

void BrakeZoneContainer::OnEnable() { BrakeZoneRegistry::Instance().Add(this); }
void BrakeZoneContainer::OnDisable() { BrakeZoneRegistry::Instance().Remove(this); }
void BrakeZoneContainer::OnDestroy() {
  if (World::exists()) BrakeZoneRegistry::Instance().Remove(this);
}

BrakeZoneRegistry& BrakeZoneRegistry::Instance() { return World::current().GetService<BrakeZoneRegistry>(); }

void BrakeZoneRegistry::Add(BrakeZoneContainer* c) {
  if (std::find(containers_.begin(), containers_.end(), c) == containers_.end()) containers_.push_back(c);
  indexDirty_ = true;
}

void BrakeZoneRegistry::Remove(BrakeZoneContainer* c) {
  containers_.erase(std::remove(containers_.begin(), containers_.end(), c), containers_.end());
  indexDirty_ = true;
}

void BrakeZoneRegistry::Add(BrakeZone* z) {
  if (std::find(zones_.begin(), zones_.end(), z) == zones_.end()) zones_.push_back(z);
  indexDirty_ = true;
}

void BrakeZoneRegistry::Remove(BrakeZone* z) {
  zones_.erase(std::remove(zones_.begin(), zones_.end(), z), zones_.end());
  indexDirty_ = true;
}

template <typename Counts>
float BrakeZoneRegistry::Slowest(const Vector3& p, Counts counts) const {
  float limit = kNoSpeedLimit;
  // The speed comparison comes first, so a zone that could not lower the limit is passed over
  // before any geometry is done.
  for (const BrakeZone* z : zones_)
    if (z->targetSpeed < limit && z->Contains(p) && counts(z->transform().parent())) limit = z->targetSpeed;
  return limit;
}

namespace {

// How far from its position a zone can hold a point: what Contains lets through its first test.
float ReachOf(const BrakeZone& z) {
  // Must never be smaller than the first test in Contains: a zone would then be missing from a
  // cell whose points it holds, and its limit would be lost there.
  const Vector3& s = z.size;
  const float reach2 = 0.25f * s.x * s.x + s.y * s.y + 0.25f * s.z * s.z;
  return std::sqrt(reach2 * 1.02f + 0.01f) + 0.01f;
}

}  // namespace

// Compares the two lists position by position, which works because BuildIndex fills indexed_ in
// the order of containers_. One stamp covers changes beneath the container, the other changes to
// its own place in the world.
bool BrakeZoneRegistry::IndexCurrent() const {
  if (indexDirty_ || indexed_.size() != containers_.size()) return false;
  for (size_t i = 0; i < indexed_.size(); ++i) {
    const IndexedContainer& c = indexed_[i];
    const Transform& t = containers_[i]->transform();
    if (c.transform != &t || c.treeStamp != t.subtreeChangeStamp() || c.placeStamp != t.worldChangeStamp()) return false;
  }
  return true;
}

void BrakeZoneRegistry::BuildIndex() const {
  indexed_.clear();
  cells_.clear();
  for (const BrakeZoneContainer* c : containers_) {
    Transform& t = const_cast<Transform&>(c->transform());
    // Reporting is switched on before the stamps are taken, so that later changes show up in them.
    if (!t.reportsChanges()) t.ReportChangesUp();
    indexed_.push_back({&t, t.subtreeChangeStamp(), t.worldChangeStamp()});
  }
  for (const BrakeZone* z : zones_) {
    const Transform* parent = z->transform().parent();
    // Zones outside the active containers are dropped here, so the cell lookup need not check
    // parents.
    if (std::none_of(indexed_.begin(), indexed_.end(), [parent](const IndexedContainer& c) { return c.transform == parent; }))
      continue;
    const Vector3 at = z->transform().position();
    const float reach = ReachOf(*z);
    // A square of this reach covers the box however it is turned; height is left to Contains.
    cells_.Add(z, at.x - reach, at.z - reach, at.x + reach, at.z + reach);
  }
  indexDirty_ = false;
}

float BrakeZoneRegistry::SpeedLimitAt(const Vector3& p) const {
  // Points off the cell map get the full scan below, with the same rule for which zones count.
  if (cells_.OnMap(p.x, p.z)) {
    if (!IndexCurrent()) BuildIndex();
    float limit = kNoSpeedLimit;
    if (const auto* zones = cells_.At(p.x, p.z))
      for (const BrakeZone* z : *zones)
        if (z->targetSpeed < limit && z->Contains(p)) limit = z->targetSpeed;
    return limit;
  }
  // Only a zone directly under an active container counts.
  return Slowest(p, [this](const Transform* parent) {
    return std::any_of(containers_.begin(), containers_.end(),
                       [parent](const BrakeZoneContainer* c) { return parent == &c->transform(); });
  });
}

float BrakeZoneRegistry::SpeedLimitAt(const Vector3& p, const BrakeZoneContainer& container) const {
  return Slowest(p, [&container](const Transform* parent) { return parent == &container.transform(); });
}

// Both lists hold plain pointers, so this has to run while the scene's objects still exist: the
// test itself reads each one's gameObject.
void BrakeZoneRegistry::OnSceneUnloading(Scene& s) {
  indexDirty_ = true;
  containers_.erase(std::remove_if(containers_.begin(), containers_.end(),
                                   [&](BrakeZoneContainer* c) { return c->gameObject().scene() == &s; }),
                    containers_.end());
  zones_.erase(std::remove_if(zones_.begin(), zones_.end(), [&](BrakeZone* z) { return z->gameObject().scene() == &s; }),
               zones_.end());
}

}  // namespace engine
