/*
 * Asks the consent service to refresh the player's status, shows its form when one is still
 * required, and reports the end of either step through a single completion.
 */
#include "services/ads/ad_consent_controller.h"

#include <memory>

#include "platform/sdk/consent.h"

namespace game {

const engine::ClassInfo& AdConsentController::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<AdConsentController>("AdConsentController")
          .Property("CanRequestAds", [](const AdConsentController& c) { return c.CanRequestAds() ? "true" : "false"; }));
  return info;
}

bool AdConsentController::CanRequestAds() const { return engine::ConsentInformation::CanRequestAds(); }

void AdConsentController::GatherConsent(Completion onComplete) {
  // The network calls back at most once per step, but the completion must run exactly
  // once whatever path the steps take.
  auto called = std::make_shared<bool>(false);
  // Each callback holds its own copy of this lambda, so the flag sits behind a shared pointer; a
  // bool captured by value would be separate in every copy.
  auto finish = [called, onComplete = std::move(onComplete)](const std::optional<std::string>& error) {
    if (*called) return;
    *called = true;
    if (onComplete) onComplete(error);
  };

  engine::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  params.consentDebugSettings.debugGeography = engine::DebugGeography::EEA;
  params.consentDebugSettings.testDeviceHashedIds = {};

  engine::ConsentInformation::Update(params, [finish](const std::optional<engine::FormError>& updateError) {
    if (updateError) {
      finish(updateError->message);
      return;
    }
    if (engine::ConsentInformation::CanRequestAds()) {
      finish(std::nullopt);
      return;
    }
    engine::ConsentForm::LoadAndShowConsentFormIfRequired([finish](const std::optional<engine::FormError>& formError) {
      // No error means only that the form step ended, not that ads are allowed, so the caller has
      // to ask CanRequestAds again afterwards.
      finish(formError ? std::optional<std::string>(formError->message) : std::nullopt);
    });
  });
}

}  // namespace game
