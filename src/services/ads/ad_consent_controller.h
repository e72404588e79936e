#pragma once
// Gathers the player's ad consent through the primary network's consent facility before
// any ad is requested.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class AdConsentController : public engine::Component {
  ENGINE_COMPONENT(AdConsentController)

 public:
  // The completion gets an error message, or nothing when gathering succeeded.
  using Completion = std::function<void(const std::optional<std::string>& error)>;

  // True when the stored consent status is obtained or not required.
  bool CanRequestAds() const;
  // Runs the completion exactly once, on the main loop.
  void GatherConsent(Completion onComplete);
};

}  // namespace game
