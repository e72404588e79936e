#pragma once
// Items filed by square cells on the ground (x and z), each in every cell its box touches, so
// that a question about one point or a small box asks a few of many (the rivals' brake zones,
// the autopilot's props). Within a cell, items keep the order they were filed in.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

template <typename T>
class GroundCells {
 public:
  explicit GroundCells(float cellMetres) : cell_(cellMetres) {}

  void clear() { cells_.clear(); }
  size_t cellCount() const { return cells_.size(); }
  float cellMetres() const { return cell_; }

  // Files `item` in every cell the box touches; false, filing nothing, for a box off any
  // sensible map (not a number, or billions of cells out).
  bool Add(const T& item, float minX, float minZ, float maxX, float maxZ) {
    int32_t x0, z0, x1, z1;
    if (!CellOf(minX, x0) || !CellOf(minZ, z0) || !CellOf(maxX, x1) || !CellOf(maxZ, z1)) return false;
    for (int32_t x = x0; x <= x1; ++x)
      for (int32_t z = z0; z <= z1; ++z) cells_[Key(x, z)].push_back(item);
    return true;
  }

  // Whether (x, z) lies in a cell at all: false for a point off any sensible map.
  bool OnMap(float x, float z) const {
    int32_t cx, cz;
    return CellOf(x, cx) && CellOf(z, cz);
  }

  // The items of the cell holding (x, z); null when it has none or the point is off the map.
  const std::vector<T>* At(float x, float z) const {
    int32_t cx, cz;
    if (!CellOf(x, cx) || !CellOf(z, cz)) return nullptr;
    auto cell = cells_.find(Key(cx, cz));
    return cell == cells_.end() ? nullptr : &cell->second;
  }

  // Calls visit(items) for each cell with items that the box touches, x outer and z inner;
  // false from `visit` stops the walk, and ForEachCell returns false. A box off the map
  // touches no cell.
  template <typename Visit>
  bool ForEachCell(float minX, float minZ, float maxX, float maxZ, Visit&& visit) const {
    int32_t x0, z0, x1, z1;
    if (!CellOf(minX, x0) || !CellOf(minZ, z0) || !CellOf(maxX, x1) || !CellOf(maxZ, z1)) return true;
    for (int32_t x = x0; x <= x1; ++x)
      for (int32_t z = z0; z <= z1; ++z)
        if (auto cell = cells_.find(Key(x, z)); cell != cells_.end() && !visit(cell->second)) return false;
    return true;
  }

 private:
  bool CellOf(float v, int32_t& out) const {
    const float c = std::floor(v / cell_);
    if (!(std::fabs(c) < 1e9f)) return false;  // far off or not a number
    out = static_cast<int32_t>(c);
    return true;
  }
  static uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }

  float cell_;
  std::unordered_map<uint64_t, std::vector<T>> cells_;
};

}  // namespace engine
