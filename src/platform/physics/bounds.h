#pragma once
// Colliders and meshes share the engine's one box type.
#include "platform/core/bounds.h"
