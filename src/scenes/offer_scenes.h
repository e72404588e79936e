#pragma once
// The ad-funded offers, the daily prize and the rate-us prompt, added to the scenes whose
// builders lay out the rest: each builder calls its function once, after its own interface.
namespace engine {
class Transform;
}

namespace game {

class garagescript;
class MainMenuCanvas;
struct RaceSceneParts;

// The bike offer bound to the close of its full-screen ad, the offers' ready notes, the
// FREE COINS arrival and the bike-4 unlock display.
void BuildGarageOffers(garagescript& garage);
// A watch-an-ad button on every level lock, the lock keys and the offer's panels.
void BuildLevelSelectionOffers(MainMenuCanvas& locks, engine::Transform& canvas);
// The skip offer and the rate-us prompt of the race scene.
void AttachRaceOffers(RaceSceneParts& parts);
// FREE COINS, the daily prize's claim screen and its recorder.
void BuildMainMenuOffers(engine::Transform& canvas);

}  // namespace game
