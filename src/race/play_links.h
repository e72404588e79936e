#pragma once
// What the race controller asks of other parts of the game and of the vehicle package:
// the ad manager's requests, the race timer, and the rivals' AI controllers. Each call is
// safe when the other side is missing: it says so in the log and does nothing else.
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class VelkoAdsNetwork;

namespace play_links {

// The ad manager's requests by name; without a manager the request is logged and dropped.
void ShowInterstitial();
void ShowSecondaryInterstitial();
void ShowCustomBanner();
void HideCustomBanner();
// Only the race start checks for the manager itself; this one is silent without it.
void HideBannerIfPresent();

// TimeCount::instance->timerIsRunning.
void SetRaceTimerRunning(bool running);

// The rival's AI vehicle controller follows this route container. False (logged) when the
// rival has no AI vehicle controller.
bool SetRivalRoute(engine::GameObject& rival, engine::GameObject& route);
// The rival's AI vehicle controller may drive, up to this top speed (km/h).
bool LetRivalDrive(engine::GameObject& rival, float topSpeed);

}  // namespace play_links
}  // namespace game
