#pragma once
// The skies a race scene can be given: one material per sky, in a fixed order that scene data
// refers to by index. Entries 1 and 3 are the rainy ones (wet light, low grey cloud), which
// the sky switcher of the race scenes relies on.
#include <memory>
#include <vector>

#include "platform/render/material.h"

namespace game {

// Built once per program and shared: a sky is read-only once made.
const std::vector<std::shared_ptr<engine::Material>>& SkyMaterials();

// Whether the sky at that index is a rainy one (false outside the list).
bool IsRainySky(int index);

}  // namespace game
