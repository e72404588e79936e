/*
 * Passes game code's reads and writes to one current PrefsStore: the last one given to SetStore,
 * or else an in-memory one built on first use. No value is kept here, so a switch changes what
 * later reads answer.
 */
#include "platform/prefs/player_prefs.h"

#include "platform/prefs/prefs_store.h"

namespace engine {

namespace {

// Not owned: the store must outlive its use here, so call SetStore(nullptr) before destroying it.
PrefsStore* chosenStore = nullptr;
uint64_t storeSwitches = 0;  // both counts only grow, so their sum moves with either

PrefsStore& DefaultStore() {
  static std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
  return *store;
}

}  // namespace

PrefsStore& PlayerPrefs::store() { return chosenStore != nullptr ? *chosenStore : DefaultStore(); }
void PlayerPrefs::SetStore(PrefsStore* store) {
  chosenStore = store;
  // Swapping between two existing stores leaves PrefsStore's own count alone; without this step
  // KeptIntPref would keep the old store's value.
  ++storeSwitches;
}
uint64_t PlayerPrefs::changeStamp() { return PrefsStore::changeStamp() + storeSwitches; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { store().SetInt(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  store().SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) { return store().HasKey(key); }
void PlayerPrefs::Save() { store().Save(); }

}  // namespace engine
