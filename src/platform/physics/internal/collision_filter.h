#pragma once
// Which colliders may touch: the layer matrix, pairs ignored by request, and the rule that
// at least one of a pair must be a body (a moving one, unless a trigger is involved).
// Applied when Bullet pairs objects up and again per compound child.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <compare>
#include <vector>

namespace engine::physics_internal {

struct ColliderEntry;

class CollisionFilter final : public btOverlapFilterCallback {
 public:
  CollisionFilter();

  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  bool CollidersMayTouch(const ColliderEntry& a, const ColliderEntry& b) const;

  // Each returns true when it changed something.
  bool SetLayersIgnored(int a, int b, bool ignore);
  bool LayersIgnored(int a, int b) const;
  bool SetPairIgnored(uint64_t a, uint64_t b, bool ignore);
  bool PairIgnored(uint64_t a, uint64_t b) const;

  // For Bullet's compound child test: shapes carry their ColliderEntry as user pointer.
  static bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b);
  static void InstallChildCallbacks();

 private:
  struct PairKey {
    uint64_t lo, hi;
    auto operator<=>(const PairKey&) const = default;
  };
  static PairKey Key(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

  uint32_t layerCollides_[32];  // bit j of entry i: layers i and j collide
  // Sorted: the broadphase asks about pairs far more often than pairs are ignored, and a
  // search of one block of memory beats a hash table's scattered nodes.
  std::vector<PairKey> ignored_;
  // How many ignored pairs each hash of a collider's id is in: most pairs asked about (a
  // bike against the track's volumes) have a side in none, which one look here tells.
  static constexpr size_t kInvolvedSlots = 1024;
  static size_t InvolvedSlot(uint64_t id) { return (id * 0x9E3779B97F4A7C15ull) >> 54; }
  std::array<uint32_t, kInvolvedSlots> involved_{};
};

// Layers outside 0..31 count as layer 0.
inline int LayerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

}  // namespace engine::physics_internal
