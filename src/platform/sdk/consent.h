#pragma once
// The primary network's consent facility: the stored consent status, its update for the
// current user, and the consent form the player answers. Completions run on the main loop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ad_sandbox.h"

namespace engine {

struct FormError {
  int errorCode = 0;
  std::string message;
  const std::string& Message() const { return message; }
};

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;
};

using ConsentCompletion = std::function<void(const std::optional<FormError>&)>;

struct ConsentInformation {
  static ConsentStatus consentStatus();
  // True when the stored status is obtained or not required.
  static bool CanRequestAds();
  static void Update(const ConsentRequestParameters& params, ConsentCompletion onDone);
  static void Reset();  // forgets the stored status
  // The parameters of the last Update, for tests.
  static std::optional<ConsentRequestParameters> lastRequest();
};

struct ConsentForm {
  // Shows the form when the status is required; the completion runs once the player has
  // answered (or at once, next frame, when no form is needed).
  static void LoadAndShowConsentFormIfRequired(ConsentCompletion onDone);
};

}  // namespace engine
