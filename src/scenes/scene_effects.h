#pragma once
// The decorative components of each scene, put on the objects its builder made (or on props
// of their own). Each builder calls its function last, once everything it names exists.
// The table in docs/ARCHITECTURE.md lists what goes where; a test checks it against the
// built scenes.
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class MenuScript;
class garagescript;
struct RaceSceneParts;

void AddMainMenuEffects(MenuScript& menu);       // "0_MainMenu"
void AddGarageEffects(garagescript& garage);     // "Garage"
void AddLoadingScreenEffects(float spinnerY);     // "Loading Screen" and "playscreen"
void AddModeSelectionEffects();                  // "1_BikeSelection"
void AddLevelSelectionEffects();                 // "3_LevelSelection"
void AddMenuGridEffects();                       // "menu"
void AddMainMenuAltEffects();                    // "MainMenu": its settings panel and moving backdrop
void AddRaceEffects(RaceSceneParts& parts);      // "4_Gamplay": sky, finish banner, each track's dressing
void AddRingCourse();                            // "Gameplay": the ring course and its rival

namespace scene_effects {

// An object of the scene being built, by path (inactive ones count); a missing one is a
// builder fault, reported once by name, and its effect is left out.
engine::GameObject* Target(std::string_view path);
// The holder of the menus' background sound: the first one made plays on across scenes.
void BackgroundSound();
// A spinning loading circle and ring under `parent` (interface units).
void LoadingSpinners(engine::Transform& parent, float y);

}  // namespace scene_effects

}  // namespace game
