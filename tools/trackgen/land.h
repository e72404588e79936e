#pragma once
// The shape of the land before any road is cut into it: broad heights interpolated through
// control points (the finish lines' heights among them) with rolling hills laid on top.
#include <vector>

namespace trackgen {

struct HeightControl {
  float x, z, height;
};

class Land {
 public:
  Land(std::vector<HeightControl> controls, float hillAmplitude, float hillWavelength);
  // Broad land: what roads follow.
  float operator()(float x, float z) const;
  // Broad land plus small bumps: what the terrain shows away from the roads.
  float Detailed(float x, float z) const;

 private:
  float Hills(float x, float z) const;
  std::vector<HeightControl> controls_;
  std::vector<double> weights_;
  float base_ = 0;
  float sigma_ = 1100.0f;
  float amplitude_, wavelength_;
};

}  // namespace trackgen
