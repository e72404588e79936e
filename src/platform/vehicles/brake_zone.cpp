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

float BrakeZoneContainer::SpeedLimitAt(const Vector3& p) const {
  float limit = kNoSpeedLimit;
  for (Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    for (const auto& c : child->gameObject().components()) {
      if (c->destroyed()) continue;
      const auto* z = dynamic_cast<const BrakeZone*>(c.get());
      if (z && z->enabled() && z->targetSpeed < limit && z->Contains(p)) limit = z->targetSpeed;
    }
  }
  return limit;
}

void BrakeZoneContainer::OnEnable() { BrakeZoneRegistry::Instance().Add(this); }
void BrakeZoneContainer::OnDisable() { BrakeZoneRegistry::Instance().Remove(this); }
void BrakeZoneContainer::OnDestroy() {
  if (World::exists()) BrakeZoneRegistry::Instance().Remove(this);
}

BrakeZoneRegistry& BrakeZoneRegistry::Instance() { return World::current().GetService<BrakeZoneRegistry>(); }

void BrakeZoneRegistry::Add(BrakeZoneContainer* c) {
  if (std::find(containers_.begin(), containers_.end(), c) == containers_.end()) containers_.push_back(c);
}

void BrakeZoneRegistry::Remove(BrakeZoneContainer* c) {
  containers_.erase(std::remove(containers_.begin(), containers_.end(), c), containers_.end());
}

float BrakeZoneRegistry::SpeedLimitAt(const Vector3& p) const {
  float limit = kNoSpeedLimit;
  for (const BrakeZoneContainer* c : containers_) limit = std::min(limit, c->SpeedLimitAt(p));
  return limit;
}

void BrakeZoneRegistry::OnSceneUnloading(Scene& s) {
  containers_.erase(std::remove_if(containers_.begin(), containers_.end(),
                                   [&](BrakeZoneContainer* c) { return c->gameObject().scene() == &s; }),
                    containers_.end());
}

}  // namespace engine
