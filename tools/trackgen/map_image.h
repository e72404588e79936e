#pragma once
// A top-down picture of the generated world (terrain shading, roads, marks) for the
// designer to look at; not used by the game.
#include <string>
#include <vector>

#include "scenes/track_data.h"

namespace trackgen {

class MapImage {
 public:
  MapImage(float minX, float minZ, float maxX, float maxZ, float metresPerPixel);
  void Terrain(const game::TrackTerrain& t);
  void Line(float x0, float z0, float x1, float z1, unsigned rgb, int thickness);
  void Dot(float x, float z, unsigned rgb, int radius);
  bool Save(const std::string& path) const;

 private:
  void Plot(int px, int py, unsigned rgb);
  bool ToPixel(float x, float z, int& px, int& py) const;
  float minX_, minZ_, scale_;
  int width_, height_;
  std::vector<unsigned char> rgb_;
};

}  // namespace trackgen
