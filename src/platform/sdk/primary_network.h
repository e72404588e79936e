#pragma once
// The simulated primary ad network: initialisation, the main-loop event queue and the
// bookkeeping behind consent, banners and full-screen ads (see consent.h, banner_view.h,
// full_screen_ads.h for the calls game code makes). Results arrive after the sandbox
// profile's delays, on real time, and are delivered from this service's hook in a frame
// after the one that asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/service.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/sdk/ad_types.h"

namespace engine {

class BannerView;

class PrimaryAdNetwork : public Service {
 public:
  static PrimaryAdNetwork& Instance();

  // SDK calls.
  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  void SetRaiseAdEventsOnMainLoop(bool on) { raiseOnMainLoop_ = on; }
  bool raiseAdEventsOnMainLoop() const { return raiseOnMainLoop_; }
  // Runs the action on the main loop in a following frame.
  void RunOnMainLoop(std::function<void()> action) { Schedule(0, std::move(action), false); }

  int initializeCount() const { return initializeCount_; }
  bool initialized() const { return initialized_; }

  // Consent state (read and changed through consent.h).
  ConsentStatus consentStatus() const { return consent_; }
  void SetConsentStatus(ConsentStatus s) { consent_ = s; }
  bool consentFormShowing() const { return formShowing_; }
  // The player's answer to the showing form (a window's buttons, or a test); false when
  // no form is showing.
  bool AnswerConsentForm(bool consent);

  // Queues an SDK event: delivered on the main loop once `delaySeconds` of real time have
  // passed, never in the frame that queued it. Ad events (not consent results) warn once
  // when the main-loop option was not set.
  void Schedule(float delaySeconds, std::function<void()> event, bool adEvent = true);
  size_t pendingEvents() const { return queue_.size(); }

  // Banners alive now, for drawing and tests.
  void AddBanner(const std::shared_ptr<BannerView>& b);
  std::vector<std::shared_ptr<BannerView>> banners() const;
  int loadRequests() const { return loadRequests_; }
  void CountLoadRequest() { ++loadRequests_; }

  void OnInput() override;

  // Used by consent.h.
  void BeginConsentForm(std::function<void(bool consent)> onAnswer);

 private:
  struct Pending {
    double due;
    int64_t frame;
    uint64_t order;
    bool adEvent;
    std::function<void()> event;
  };
  std::vector<Pending> queue_;
  uint64_t order_ = 0;
  bool raiseOnMainLoop_ = false;
  bool warnedOffMainLoop_ = false;
  int initializeCount_ = 0;
  bool initialized_ = false;
  ConsentStatus consent_;
  bool formShowing_ = false;
  std::function<void(bool)> formAnswer_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  int loadRequests_ = 0;

 public:
  PrimaryAdNetwork();
  ~PrimaryAdNetwork() override;
};

// The calls as game code names them.
struct PrimaryAds {
  static void Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    PrimaryAdNetwork::Instance().Initialize(std::move(onComplete));
  }
  static void SetRaiseAdEventsOnMainLoop(bool on) { PrimaryAdNetwork::Instance().SetRaiseAdEventsOnMainLoop(on); }
  static void RunOnMainLoop(std::function<void()> action) { PrimaryAdNetwork::Instance().RunOnMainLoop(std::move(action)); }
};

}  // namespace engine
