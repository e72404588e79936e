/*
 * Retries failed settings writes when a scene loads; keys that fail again stay pending in the
 * store.
 */
#include "platform/prefs/prefs_retry_service.h"

#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace engine {

void PrefsRetryService::OnSceneLoaded(Scene&) {
  PrefsStore& store = PlayerPrefs::store();
  if (store.unsavedCount() != 0) store.WritePending();
}

}  // namespace engine
