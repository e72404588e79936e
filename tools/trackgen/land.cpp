/*
 * Builds a height field as mean control height plus Perlin hills plus one Gaussian bump per
 * control. The constructor solves for the bump weights once, and the height queries then only read
 * them. Far from all controls the bumps fade out, leaving mean plus hills.
 */
#include "land.h"

#include <cmath>
#include <stdexcept>

#include <stb_perlin.h>

namespace trackgen {

Land::Land(std::vector<HeightControl> controls, float hillAmplitude, float hillWavelength)
    : controls_(std::move(controls)), amplitude_(hillAmplitude), wavelength_(hillWavelength) {
  size_t n = controls_.size();
  double sum = 0;
  for (const auto& c : controls_) sum += c.height;
  base_ = n ? static_cast<float>(sum / n) : 0.0f;
  // Gaussian radial weights so the land passes through every control exactly.
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1));
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      double dx = controls_[i].x - controls_[j].x, dz = controls_[i].z - controls_[j].z;
      a[i][j] = std::exp(-(dx * dx + dz * dz) / (sigma_ * sigma_));
    }
    // Hills are subtracted here because operator() adds them back; otherwise controls would be
    // missed by the local hill height.
    a[i][n] = controls_[i].height - base_ - Hills(controls_[i].x, controls_[i].z);
  }
  for (size_t c = 0; c < n; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    std::swap(a[c], a[p]);
    // Two controls at the same spot give identical rows, so no usable pivot remains.
    if (std::fabs(a[c][c]) < 1e-12) throw std::runtime_error("height controls too close together");
    // Clearing rows above the pivot as well leaves a diagonal matrix, so each weight needs just
    // one division.
    for (size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      double f = a[r][c] / a[c][c];
      for (size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
    }
  }
  weights_.resize(n);
  for (size_t i = 0; i < n; ++i) weights_[i] = a[i][n] / a[i][i];
}

float Land::Hills(float x, float z) const {
  return amplitude_ * stb_perlin_fbm_noise3(x / wavelength_, 0.37f, z / wavelength_, 2.0f, 0.5f, 3);
}

float Land::operator()(float x, float z) const {
  double h = base_ + Hills(x, z);
  for (size_t i = 0; i < controls_.size(); ++i) {
    double dx = x - controls_[i].x, dz = z - controls_[i].z;
    h += weights_[i] * std::exp(-(dx * dx + dz * dz) / (sigma_ * sigma_));
  }
  return static_cast<float>(h);
}

// The extra bumps are not in the solve, so this surface can miss the control heights.
float Land::Detailed(float x, float z) const {
  return (*this)(x, z) + 3.5f * stb_perlin_fbm_noise3(x / 140.0f, 5.1f, z / 140.0f, 2.0f, 0.5f, 2);
}

}  // namespace trackgen
