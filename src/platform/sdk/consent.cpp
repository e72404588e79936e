/*
 * Plays out the consent flow against the status held by the primary network. Update settles
 * whether consent is required, the form turns Required into Obtained when the player agrees, and
 * CanRequestAds reads the result. Outcomes are scheduled on the network, so a completion does not
 * run inside the call that was given it.
 */
#include "platform/sdk/consent.h"

#include "platform/core/world.h"
#include "platform/sdk/primary_network.h"

namespace engine {

namespace {

// The parameters of the last update, kept per World for tests.
struct ConsentRecord : Service {
  std::optional<ConsentRequestParameters> last;
};

constexpr int kConsentUpdateErrorCode = 2;
constexpr int kConsentFormErrorCode = 4;
constexpr float kFormLoadDelay = 0.2f;

}  // namespace

ConsentStatus ConsentInformation::consentStatus() { return PrimaryAdNetwork::Instance().consentStatus(); }

bool ConsentInformation::CanRequestAds() {
  ConsentStatus s = consentStatus();
  return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

void ConsentInformation::Update(const ConsentRequestParameters& params, ConsentCompletion onDone) {
  World::current().GetService<ConsentRecord>().last = params;
  const AdSandboxProfile& p = AdSandbox::Instance().profile();
  // The outcome is copied now, so changing the sandbox profile during the delay does not affect an
  // update under way.
  std::string error = p.consentUpdateError;
  bool required = p.consentRequired;
  PrimaryAdNetwork::Instance().Schedule(
      p.consentUpdateDelay,
      [error, required, onDone = std::move(onDone)] {
        auto& net = PrimaryAdNetwork::Instance();
        if (!error.empty()) {
          // The stored status is left as it was.
          if (onDone) onDone(FormError{kConsentUpdateErrorCode, error});
          return;
        }
        // An earlier Obtained survives an update that requires consent; Unknown and NotRequired
        // become Required.
        if (!required)
          net.SetConsentStatus(ConsentStatus::NotRequired);
        else if (net.consentStatus() != ConsentStatus::Obtained)
          net.SetConsentStatus(ConsentStatus::Required);
        if (onDone) onDone(std::nullopt);
      },
      false);
}

void ConsentInformation::Reset() { PrimaryAdNetwork::Instance().SetConsentStatus(ConsentStatus::Unknown); }

std::optional<ConsentRequestParameters> ConsentInformation::lastRequest() {
  return World::current().GetService<ConsentRecord>().last;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(ConsentCompletion onDone) {
  auto& net = PrimaryAdNetwork::Instance();
  const AdSandboxProfile& p = AdSandbox::Instance().profile();
  // Unknown also ends here without a form or an error, so Update has to finish first for the form
  // to appear.
  if (net.consentStatus() != ConsentStatus::Required) {
    net.Schedule(0, [onDone = std::move(onDone)] { if (onDone) onDone(std::nullopt); }, false);
    return;
  }
  if (!p.consentFormError.empty()) {
    net.Schedule(kFormLoadDelay, [error = p.consentFormError, onDone = std::move(onDone)] {
      if (onDone) onDone(FormError{kConsentFormErrorCode, error});
    }, false);
    return;
  }
  ConsentAnswer answer = p.consentAnswer;
  float answerDelay = p.consentAnswerDelay;
  // Mutable because the completion is moved out of the capture, which lets this step run only
  // once.
  net.Schedule(kFormLoadDelay, [answer, answerDelay, onDone = std::move(onDone)]() mutable {
    auto& n = PrimaryAdNetwork::Instance();
    // A refusal leaves the status at Required and still completes without an error, so callers
    // learn the answer from CanRequestAds, not from the completion.
    n.BeginConsentForm([onDone = std::move(onDone)](bool consent) {
      auto& net2 = PrimaryAdNetwork::Instance();
      if (consent) net2.SetConsentStatus(ConsentStatus::Obtained);
      net2.Schedule(0, [onDone] { if (onDone) onDone(std::nullopt); }, false);
    });
    // With Player no answer is scheduled and the form waits for one from elsewhere.
    if (answer != ConsentAnswer::Player)
      n.Schedule(answerDelay, [answer] { PrimaryAdNetwork::Instance().AnswerConsentForm(answer == ConsentAnswer::Give); },
                 false);
  }, false);
}

}  // namespace engine
