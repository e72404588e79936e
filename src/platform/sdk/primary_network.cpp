/*
 * Runs the primary network's clockwork: calls are queued with a due time and a frame number, and
 * the per-frame hook delivers those that are due. Initialisation goes through that queue, while
 * the answer to a consent form is passed on directly. Banners are tracked by weak pointers, so the
 * network never keeps one alive.
 */
#include "platform/sdk/primary_network.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/sdk/ad_placements.h"
#include "platform/sdk/banner_view.h"
#include "platform/sdk/due_callbacks.h"

namespace engine {

PrimaryAdNetwork::PrimaryAdNetwork() : consent_(AdSandbox::Instance().profile().storedConsent) {
  RegisterAdCover();
  NoteAdCoverChange();
}

PrimaryAdNetwork::~PrimaryAdNetwork() { NoteAdCoverChange(); }

PrimaryAdNetwork& PrimaryAdNetwork::Instance() { return World::current().GetService<PrimaryAdNetwork>(); }

void PrimaryAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  ++initializeCount_;
  float delay = AdSandbox::Instance().profile().initializeDelay;
  // The flag is set before the callback, so code run from onComplete already sees the network as
  // initialised. Each call to Initialize gets its own completion.
  Schedule(delay, [this, onComplete = std::move(onComplete)] {
    initialized_ = true;
    InitializationStatus status{true, "primary", "Ready"};
    if (onComplete) onComplete(status);
  });
}

void PrimaryAdNetwork::Schedule(float delaySeconds, std::function<void()> event, bool adEvent) {
  // A negative delay counts as 0. The rising order number settles ties, so two events queued for
  // the same moment run in the order they were queued.
  queue_.push_back({Time::realtimeSinceStartup + std::max(0.0f, delaySeconds), Time::frameCount, ++order_, adEvent,
                    std::move(event)});
}

void PrimaryAdNetwork::OnInput() {
  if (queue_.empty()) return;
  // Due events leave the queue before any runs, so a handler can call Schedule without disturbing
  // this loop; what it adds waits for a later frame.
  std::vector<Pending> due = TakeDueCallbacks(queue_);
  for (Pending& p : due) {
    // The warning is given once and does not hold the event back.
    if (p.adEvent && !raiseOnMainLoop_ && !warnedOffMainLoop_) {
      warnedOffMainLoop_ = true;
      Debug::LogWarning("Ad events are being raised without the main-loop option; game code must not touch "
                        "scene objects from them");
    }
    if (!p.event) continue;
    // A handler's failure must not stop the frame loop or the other events.
    try {
      p.event();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in an ad event handler: ") + e.what());
    }
  }
}

bool PrimaryAdNetwork::AnswerConsentForm(bool consent) {
  if (!formShowing_) return false;
  formShowing_ = false;
  NoteAdCoverChange();
  // The answer is taken out and the form marked as gone before the call, so the callback can begin
  // another form without having it cleared afterwards.
  auto answer = std::move(formAnswer_);
  formAnswer_ = nullptr;
  if (answer) answer(consent);
  return true;
}

void PrimaryAdNetwork::BeginConsentForm(std::function<void(bool)> onAnswer) {
  formShowing_ = true;
  NoteAdCoverChange();
  formAnswer_ = std::move(onAnswer);
}

void PrimaryAdNetwork::AddBanner(const std::shared_ptr<BannerView>& b) {
  // Adding is the moment when dead and destroyed entries are swept out.
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(),
                                [](const std::weak_ptr<BannerView>& w) {
                                  auto s = w.lock();
                                  return !s || s->destroyed();
                                }),
                 banners_.end());
  banners_.push_back(b);
}

// Filters again, since banners may have died after the last sweep. The returned shared pointers
// keep the listed banners alive as long as the caller holds them.
std::vector<std::shared_ptr<BannerView>> PrimaryAdNetwork::banners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  for (const auto& w : banners_)
    if (auto s = w.lock(); s && !s->destroyed()) out.push_back(s);
  return out;
}

}  // namespace engine
