/*
 * Simulates an ad network that answers through listener objects. Initialize, Load and Show each
 * check their conditions at once but report every result through a timed queue, which the
 * per-frame hook empties. A placement has to be loaded after initialisation before it can be
 * shown, and each show uses that load up. Listeners are held as plain pointers, so every queued
 * call carries the listener's identity, which lets Forget drop the calls to an object that is
 * going away.
 */
#include "platform/sdk/secondary_network.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/sdk/due_callbacks.h"
#include "platform/sdk/full_screen_presenter.h"

namespace engine {

namespace {
constexpr float kClickAfter = 1.0f;

// A class that implements several listener interfaces has a different address for each base. The
// cast to void gives the address of the whole object, so all of them share one identity and a
// single Forget covers them. It needs a polymorphic type, and a null listener gives a null
// identity.
template <typename L>
const void* Identity(L* listener) {
  return listener ? dynamic_cast<const void*>(listener) : nullptr;
}

// An ad closed early has no state of its own here and is reported as Unknown.
SecondaryShowCompletionState CompletionOf(AdOutcome o) {
  switch (o) {
    case AdOutcome::WatchedToEnd: return SecondaryShowCompletionState::Completed;
    case AdOutcome::Skipped: return SecondaryShowCompletionState::Skipped;
    case AdOutcome::ClosedEarly: return SecondaryShowCompletionState::Unknown;
  }
  return SecondaryShowCompletionState::Unknown;
}
}  // namespace

const char* SecondaryShowCompletionStateName(SecondaryShowCompletionState s) {
  switch (s) {
    case SecondaryShowCompletionState::Completed: return "COMPLETED";
    case SecondaryShowCompletionState::Skipped: return "SKIPPED";
    case SecondaryShowCompletionState::Unknown: return "UNKNOWN";
  }
  return "UNKNOWN";
}

SecondaryAdNetwork::SecondaryAdNetwork() {
  DefinePlacement("Interstitial_Android", false);
  DefinePlacement("Rewarded_Android", true);
}

SecondaryAdNetwork& SecondaryAdNetwork::Instance() { return World::current().GetService<SecondaryAdNetwork>(); }

bool SecondaryAdNetwork::isSupported() const { return AdSandbox::Instance().profile().secondarySupported; }

// Uses find and not the index operator, so asking about an unknown placement adds no entry.
bool SecondaryAdNetwork::ready(const std::string& placementId) const {
  auto it = ready_.find(placementId);
  return it != ready_.end() && it->second;
}

int SecondaryAdNetwork::loadCount(const std::string& placementId) const {
  auto it = loads_.find(placementId);
  return it == loads_.end() ? 0 : it->second;
}

int SecondaryAdNetwork::showCount(const std::string& placementId) const {
  auto it = shows_.find(placementId);
  return it == shows_.end() ? 0 : it->second;
}

// A negative delay counts as 0, and the rising order number keeps calls with the same due time in
// the order they were queued.
void SecondaryAdNetwork::Schedule(float delay, const void* listener, std::function<void()> call) {
  queue_.push_back({Time::realtimeSinceStartup + std::max(0.0f, delay), Time::frameCount, ++order_, listener, std::move(call)});
}

void SecondaryAdNetwork::Forget(const void* listener) {
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.listener == listener; }),
               queue_.end());
  // Erasing from the queue is not enough: calls of the batch now being delivered have already left
  // it, and a show on screen queues its completion only when it ends. The remembered identity
  // stops both.
  forgotten_.insert(listener);
}

void SecondaryAdNetwork::Initialize(const std::string& gameId, bool testMode, SecondaryInitializationListener* listener) {
  ++initializeCount_;
  const void* id = Identity(listener);
  // A new call with this listener makes it eligible again, also when a new object sits at the
  // address of a forgotten one. Load and Show do the same.
  forgotten_.erase(id);
  const AdSandboxProfile& p = AdSandbox::Instance().profile();
  // The helper captures by reference because it is used only within this call; the queued call
  // inside it copies what it needs to outlive the call.
  auto failed = [&](SecondaryInitializationError e, std::string message) {
    Schedule(p.secondaryInitDelay, id, [listener, e, message] {
      if (listener) listener->OnInitializationFailed(e, message);
    });
  };
  if (!isSupported()) return failed(SecondaryInitializationError::InternalError, "The platform is not supported.");
  if (gameId.empty()) return failed(SecondaryInitializationError::InvalidArgument, "The game id is empty.");
  // A repeated initialisation succeeds in a following frame without the usual delay, and the first
  // game id and test mode stay in force.
  if (initialized_) {
    Debug::LogWarning("The secondary ad network is already initialised");
    Schedule(0, id, [listener] { if (listener) listener->OnInitializationComplete(); });
    return;
  }
  if (!p.secondaryInitError.empty()) return failed(SecondaryInitializationError::InternalError, p.secondaryInitError);
  initializing_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  // The state changes when the callback is delivered, not when Initialize is called, so a Load
  // made during the delay still fails. It changes before the listener is told, so the listener can
  // call Load straight from OnInitializationComplete.
  Schedule(p.secondaryInitDelay, id, [this, listener] {
    initializing_ = false;
    initialized_ = true;
    if (listener) listener->OnInitializationComplete();
  });
}

void SecondaryAdNetwork::Load(const std::string& placementId, SecondaryLoadListener* listener) {
  // Counted before the checks, so failed requests are included.
  ++loads_[placementId];
  const void* id = Identity(listener);
  forgotten_.erase(id);
  const AdSandboxProfile& p = AdSandbox::Instance().profile();
  auto failed = [&](SecondaryLoadError e, std::string message) {
    Schedule(p.loadDelay, id, [listener, placementId, e, message] {
      if (listener) listener->OnSecondaryFailedToLoad(placementId, e, message);
    });
  };
  // The checks run in this order and the first that fails gives the error: an unknown placement on
  // an uninitialised network reports InitializeFailed.
  if (!initialized_) return failed(SecondaryLoadError::InitializeFailed, "The secondary ad network is not initialised.");
  if (!placements_.count(placementId)) return failed(SecondaryLoadError::InvalidArgument, "Placement not found: " + placementId);
  if (!p.fillSecondary) return failed(SecondaryLoadError::NoFill, "No fill for placement " + placementId);
  Schedule(p.loadDelay, id, [this, listener, placementId] {
    // Set before the listener is told, so it can show the placement from within
    // OnSecondaryAdLoaded. Loading a placement that is already ready leaves it ready for one show,
    // not two.
    ready_[placementId] = true;
    if (listener) listener->OnSecondaryAdLoaded(placementId);
  });
}

void SecondaryAdNetwork::Show(const std::string& placementId, SecondaryShowListener* listener) {
  ++shows_[placementId];
  const void* id = Identity(listener);
  forgotten_.erase(id);
  const AdSandboxProfile& p = AdSandbox::Instance().profile();
  auto failed = [&](SecondaryShowError e, std::string message) {
    Schedule(0, id, [listener, placementId, e, message] {
      if (listener) listener->OnSecondaryShowFailure(placementId, e, message);
    });
  };
  if (!initialized_) return failed(SecondaryShowError::NotInitialized, "The secondary ad network is not initialised.");
  auto placement = placements_.find(placementId);
  if (placement == placements_.end()) return failed(SecondaryShowError::InvalidArgument, "Placement not found: " + placementId);
  if (!ready(placementId)) return failed(SecondaryShowError::NotReady, "Placement " + placementId + " is not ready.");
  // The load is used up before the show can still fail, so after a player error or a refusal by
  // the presenter the placement must be loaded again.
  ready_[placementId] = false;
  if (p.showFails) return failed(SecondaryShowError::VideoPlayerError, "The video player failed to play the ad.");
  // The placement's flag picks both the format name and the length. The start time of 0 is a
  // filler that Present overwrites.
  FullScreenAdInfo info{"secondary", placement->second ? "rewarded" : "interstitial", placementId, 0,
                        placement->second ? p.rewardedLength : p.interstitialLength};
  bool presented = FullScreenAdPresenter::Instance().Present(info, p.viewer, [this, id, listener, placementId](AdOutcome o) {
    // The listener may have been forgotten while the ad was on screen, when this completion was
    // not yet in the queue for Forget to remove.
    if (forgotten_.count(id)) return;
    SecondaryShowCompletionState state = CompletionOf(o);
    // Completion is queued and not called here, so the listener hears of it from this service's
    // own hook in a later frame.
    Schedule(0, id, [listener, placementId, state] {
      if (listener) listener->OnSecondaryShowComplete(placementId, state);
    });
  });
  if (!presented) return failed(SecondaryShowError::AlreadyShowing, "Another full screen ad is already showing.");
  Schedule(0, id, [listener, placementId] { if (listener) listener->OnSecondaryShowStart(placementId); });
  if (p.playerClicks)
    Schedule(kClickAfter, id, [listener, placementId] { if (listener) listener->OnSecondaryShowClick(placementId); });
}

void SecondaryAdNetwork::OnInput() {
  if (queue_.empty()) return;
  // The due calls are moved out first, so listeners can load, show or forget from within a
  // callback without disturbing the loop.
  std::vector<Pending> due = TakeDueCallbacks(queue_);
  for (Pending& p : due) {
    // A listener forgotten by an earlier callback of this batch is skipped.
    if (forgotten_.count(p.listener)) continue;
    if (!p.call) continue;
    // A handler's failure must not stop the frame loop or the other events.
    try {
      p.call();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in an ad event handler: ") + e.what());
    }
  }
}

}  // namespace engine
