#pragma once
// SDL key codes to the engine's key codes.
#include <SDL.h>

#include <optional>

#include "platform/input/key_code.h"

namespace engine {

// The Android back key and the browser back key count as Escape, the back key the game reads.
std::optional<KeyCode> KeyCodeFromSdl(SDL_Keycode key);

}  // namespace engine
