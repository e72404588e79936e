#pragma once
// Brake zones: boxes along a route where rivals slow to the zone's speed. A container's
// children carry the zones; only zones in an active container count, and a rival inside
// several keeps to the slowest.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/ground_cells.h"
#include "platform/core/math.h"
#include "platform/core/service.h"

namespace engine {

class BrakeZone : public Component {
  ENGINE_COMPONENT(BrakeZone)
 public:
  float targetSpeed = 60;              // km/h
  Vector3 size{20, 10, 30};            // across, up, along, in the zone's own axes
  // The zone is the box standing on the object's position (its bottom face's middle there).
  bool Contains(const Vector3& worldPoint) const;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class BrakeZoneContainer : public Component {
  ENGINE_COMPONENT(BrakeZoneContainer)
 public:
  // The slowest zone of this container holding the point; infinity outside them all.
  float SpeedLimitAt(const Vector3& worldPoint) const;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// The containers and zones active now, for the rivals to ask every step: kept as they come
// and go, so a question only looks at zones.
class BrakeZoneRegistry : public Service {
 public:
  static BrakeZoneRegistry& Instance();
  void Add(BrakeZoneContainer* c);
  void Remove(BrakeZoneContainer* c);
  void Add(BrakeZone* z);
  void Remove(BrakeZone* z);
  float SpeedLimitAt(const Vector3& worldPoint) const;
  // The slowest of the zones directly under `container` holding the point.
  float SpeedLimitAt(const Vector3& worldPoint, const BrakeZoneContainer& container) const;
  const std::vector<BrakeZoneContainer*>& containers() const { return containers_; }
  void OnSceneUnloading(Scene&) override;

 private:
  // The slowest zone holding the point among those whose parent `counts`.
  template <typename Counts>
  float Slowest(const Vector3& worldPoint, Counts counts) const;
  std::vector<BrakeZoneContainer*> containers_;
  std::vector<BrakeZone*> zones_;

  // Rivals ask every step, and the zones stand still: the zones that count (directly under
  // an active container) are kept in square cells on the ground, each zone in every cell its
  // reach touches. The cells are made again when a zone or container comes or goes, or
  // anything under a container changes (transform.h's subtree stamps; a zone's fields set
  // from a script count, code sets them as it builds the track).
  bool IndexCurrent() const;
  void BuildIndex() const;
  struct IndexedContainer {
    const Transform* transform;
    uint64_t treeStamp, placeStamp;
  };
  mutable bool indexDirty_ = true;
  mutable std::vector<IndexedContainer> indexed_;
  mutable GroundCells<const BrakeZone*> cells_{32.0f};  // metres
};

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

}  // namespace engine
