#pragma once
// The garage's interface: coins, arrows, locks with prices, buy and select buttons, the
// back button, the watch-an-ad offers and their panels, wired to the garage controller.
namespace game {

class garagescript;

void BuildGarageHud(garagescript& garage);

}  // namespace game
