#pragma once
// The game's look, laid over each scene's interface once the scene is built, so every screen
// reads the same way whoever built it: rounded buttons with a soft shadow and a white bold
// label in the interface font, an icon before the labels that have one, pressed and disabled
// states that read clearly, rounded opaque cards for panels (full-screen dimmers stay
// see-through), and the display font for titles.
namespace engine {
class Scene;
}

namespace game {

// Styles every interface element of the scene (inactive ones included).
void ApplyInterfaceTheme(engine::Scene& scene);

// The fonts: titles in the display face, everything else in the interface face.
inline constexpr const char* kDisplayFont = "NotoSansDisplay";
inline constexpr const char* kInterfaceFont = "NotoSans";

}  // namespace game
