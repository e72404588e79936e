/*
 * Declares the listener interfaces and the service that reports to them, plus a set of static
 * calls that forward to the current service. The service does not own its listeners: one must stay
 * alive until its callbacks have run, or be passed to Forget before it goes away. Game code
 * initialises, waits for the completion, loads a placement, waits again and then shows it. A
 * listener may be null, in which case the work is done without a report.
 */
#pragma once
// The simulated secondary ad network: placements addressed by name, an initialisation,
// loads and shows reported to listener objects. Callbacks are delivered on the main loop
// from this service's hook, in a frame after the call.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/service.h"

namespace engine {

enum class SecondaryInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class SecondaryLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class SecondaryShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection, AlreadyShowing, InternalError };
// Completed means the ad ran to its end and Skipped that the viewer skipped it; an ad closed early
// gives Unknown.
enum class SecondaryShowCompletionState { Completed, Skipped, Unknown };
const char* SecondaryShowCompletionStateName(SecondaryShowCompletionState s);

class SecondaryInitializationListener {
 public:
  // The virtual members also make the type polymorphic, which the service relies on to find the
  // address of the whole listener object.
  virtual ~SecondaryInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(SecondaryInitializationError error, const std::string& message) = 0;
};

class SecondaryLoadListener {
 public:
  virtual ~SecondaryLoadListener() = default;
  virtual void OnSecondaryAdLoaded(const std::string& placementId) = 0;
  virtual void OnSecondaryFailedToLoad(const std::string& placementId, SecondaryLoadError error, const std::string& message) = 0;
};

// A show that fails reports only OnSecondaryShowFailure. One that gets on screen reports its
// start, and its completion after the ad has ended.
class SecondaryShowListener {
 public:
  virtual ~SecondaryShowListener() = default;
  virtual void OnSecondaryShowFailure(const std::string& placementId, SecondaryShowError error, const std::string& message) = 0;
  virtual void OnSecondaryShowStart(const std::string& placementId) = 0;
  virtual void OnSecondaryShowClick(const std::string& placementId) = 0;
  virtual void OnSecondaryShowComplete(const std::string& placementId, SecondaryShowCompletionState state) = 0;
};

class SecondaryAdNetwork : public Service {
 public:
  static SecondaryAdNetwork& Instance();
  SecondaryAdNetwork();

  bool isSupported() const;
  // Turns true when the completion is delivered, not when Initialize is called.
  bool isInitialized() const { return initialized_; }
  void Initialize(const std::string& gameId, bool testMode, SecondaryInitializationListener* listener);
  void Load(const std::string& placementId, SecondaryLoadListener* listener);
  void Show(const std::string& placementId, SecondaryShowListener* listener);

  // Placements the game's dashboard defines, with whether each is rewarded.
  void DefinePlacement(const std::string& placementId, bool rewarded) { placements_[placementId] = rewarded; }
  // True from the delivery of a successful load until the next show that gets past its checks,
  // whether or not that show succeeds.
  bool ready(const std::string& placementId) const;
  // Empty until an Initialize call passes its checks; it is then set at once, before the
  // completion arrives.
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  int initializeCount() const { return initializeCount_; }
  // Counts requests, failed ones included; 0 for a placement never asked for. showCount works the
  // same way.
  int loadCount(const std::string& placementId) const;
  int showCount(const std::string& placementId) const;

  // Drops every pending callback to a listener object that is going away (pass the whole
  // object, as `this` of its most derived class).
  void Forget(const void* listener);

  void OnInput() override;

 private:
  struct Pending {
    // Real time in seconds at which the call may run.
    double due;
    // The frame that queued the call; it is delivered only in a later one, even with no delay.
    int64_t frame;
    uint64_t order;
    // The address of the whole listener object, used only for comparison and never to call it;
    // null when there is no listener.
    const void* listener;
    std::function<void()> call;
  };
  void Schedule(float delay, const void* listener, std::function<void()> call);

  // Maps each defined placement to whether it is rewarded. Being present at all is what makes a
  // placement valid for Load and Show.
  std::map<std::string, bool> placements_;
  std::map<std::string, bool> ready_;
  std::map<std::string, int> loads_;
  std::map<std::string, int> shows_;
  std::vector<Pending> queue_;
  // Listeners that must not be called any more. An entry is removed when the same address is
  // passed to Initialize, Load or Show again.
  std::set<const void*> forgotten_;
  uint64_t order_ = 0;
  bool initializing_ = false;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  int initializeCount_ = 0;
};

// The calls as game code names them.
struct SecondaryAds {
  // Each call looks the service up afresh, so it reaches the one belonging to the current world.
  static bool isSupported() { return SecondaryAdNetwork::Instance().isSupported(); }
  static bool isInitialized() { return SecondaryAdNetwork::Instance().isInitialized(); }
  static void Initialize(const std::string& gameId, bool testMode, SecondaryInitializationListener* l) {
    SecondaryAdNetwork::Instance().Initialize(gameId, testMode, l);
  }
  static void Load(const std::string& placementId, SecondaryLoadListener* l) { SecondaryAdNetwork::Instance().Load(placementId, l); }
  static void Show(const std::string& placementId, SecondaryShowListener* l) { SecondaryAdNetwork::Instance().Show(placementId, l); }
};

}  // namespace engine
