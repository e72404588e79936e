#pragma once
// How the simulated ad networks behave: consent, fill, load delay, what the player does
// with a full-screen ad, show failures. A profile is chosen by name (tests, scenario
// scripts' "ads PROFILE", the program's --ads PROFILE) or edited field by field in tests.
#include <string>
#include <vector>

#include "platform/core/service.h"

namespace engine {

// The consent status as the primary network stores it (numbers are the network's).
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus s);

// What the player does with a consent form.
enum class ConsentAnswer {
  Give,    // consents: the status becomes Obtained
  Refuse,  // dismisses the form: the status stays Required
  Player,  // the form waits for AnswerConsentForm (a windowed run draws it)
};

// What the player does with a full-screen ad.
enum class ViewerAction {
  WatchToEnd,  // watches until the ad ends by itself (the reward is earned)
  Skip,        // skips at the skip point, half-way through (no reward; secondary: skipped)
  CloseEarly,  // closes it after one second (no reward; secondary: unknown completion)
  Player,      // the ad waits for the overlay's close action
};

struct AdSandboxProfile {
  std::string name = "default";
  std::string description = "consent not required; every ad fills after a short delay and is watched to the end";

  // Consent.
  ConsentStatus storedConsent = ConsentStatus::Unknown;  // what the device remembers from earlier runs
  bool consentRequired = false;                          // what an update finds for this user
  std::string consentUpdateError;                        // non-empty: the update fails with this message
  std::string consentFormError;                          // non-empty: the form fails to load with this message
  ConsentAnswer consentAnswer = ConsentAnswer::Give;
  float consentUpdateDelay = 0.3f;  // seconds of real time
  float consentAnswerDelay = 2.0f;

  // Primary network.
  float initializeDelay = 0.2f;
  bool fillBanner = true;
  bool fillInterstitial = true;
  bool fillRewarded = true;
  bool fillAppOpen = true;
  float loadDelay = 0.5f;
  std::string loadError = "No fill.";  // message of a load that does not fill
  int loadErrorCode = 3;               // no fill
  bool bannerDestroyFails = false;     // Destroy of a banner view raises an error

  // Secondary network.
  bool secondarySupported = true;
  std::string secondaryInitError;  // non-empty: initialisation fails with this message
  bool fillSecondary = true;
  float secondaryInitDelay = 0.4f;

  // Full-screen ads (both networks).
  ViewerAction viewer = ViewerAction::WatchToEnd;
  bool showFails = false;  // every show fails to open
  bool playerClicks = false;
  float interstitialLength = 5.0f;
  float rewardedLength = 10.0f;
  float appOpenLength = 4.0f;
  float adExpirySeconds = 3600.0f;  // a loaded ad older than this cannot be shown
};

class AdSandbox : public Service {
 public:
  // The current World's sandbox; it starts from the launch profile.
  static AdSandbox& Instance();
  AdSandbox();

  const AdSandboxProfile& profile() const { return profile_; }
  AdSandboxProfile& mutableProfile() { return profile_; }
  void Use(const AdSandboxProfile& p) { profile_ = p; }

  // Chooses a named profile. With a World: for that World (its stored consent too). Before
  // any World exists: for every World made afterwards (the program's --ads). False, with a
  // message (also logged), for an unknown name; nothing changes then.
  static bool SetProfile(const std::string& name, std::string* error = nullptr);
  static const AdSandboxProfile* FindProfile(const std::string& name);
  static std::vector<std::string> ProfileNames();
  // "name  description" lines for --help.
  static std::string ProfileHelp();
  // Back to the default profile for Worlds made from now on.
  static void ResetLaunchProfile();

 private:
  AdSandboxProfile profile_;
};

}  // namespace engine
