#pragma once
// Gives the settings store's pending changes (writes that failed) another try at every scene
// change, where a player's progress is most likely to have just been made.
#include "platform/core/service.h"

namespace engine {

class PrefsRetryService : public Service {
 public:
  void OnSceneLoaded(Scene&) override;
};

}  // namespace engine
