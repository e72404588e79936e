// "dump": one JSON object on one line with what a tester looks at when a script goes wrong.
// Everything counted since the script started (ads, analytics, log) is this run's only.
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/script/game_state_fields.h"
#include "app/script/script_runner.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/static_fields.h"
#include "platform/core/value.h"
#include "platform/device/device_service.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_mesh.h"

namespace app::script {

namespace {

using nlohmann::ordered_json;

// A field's text form as JSON: numbers and flags as such, anything else as text.
ordered_json Typed(const std::string& text) {
  // The order of the tests decides the type: "3" becomes an integer, "0.5" a float. The character
  // check keeps words such as "nan" or "inf" as text, since JSON has no numbers for them.
  if (text == "true") return true;
  if (text == "false") return false;
  if (auto i = engine::ParseInt(text)) return *i;
  if (auto f = engine::ParseFloat(text); f && text.find_first_not_of("0123456789.-+eE") == std::string::npos) return *f;
  return text;
}

// Lists objects that are inactive too, with both their own flag and the one that takes the parents
// into account. Destroyed objects and components are left out, as in the scripts' lookups.
ordered_json ObjectsOf(engine::World& world) {
  ordered_json list = ordered_json::array();
  for (engine::GameObject* o : world.AllObjects()) {
    if (o->destroyed()) continue;
    ordered_json entry;
    entry["path"] = world.PathOf(*o);
    entry["active"] = o->activeSelf();
    entry["activeInHierarchy"] = o->activeInHierarchy();
    ordered_json comps = ordered_json::array();
    for (const auto& c : o->components())
      if (!c->destroyed()) comps.push_back(c->className());
    entry["components"] = comps;
    // The text key exists only for objects that carry a text component; if both kinds are there,
    // the Text one is shown.
    if (auto* t = o->GetComponent<engine::Text>()) entry["text"] = t->text;
    else if (auto* m = o->GetComponent<engine::TextMesh>()) entry["text"] = m->text;
    list.push_back(std::move(entry));
  }
  return list;
}

ordered_json PrefsOf(const engine::PrefsStore& store) {
  ordered_json out = ordered_json::object();
  for (const auto& [key, value] : store.values()) {
    // Keeps each setting's stored type. The last branch takes the value for a string, and std::get
    // throws if a further type is ever added to the variant without a branch here.
    if (auto* i = std::get_if<int32_t>(&value)) out[key] = *i;
    else if (auto* f = std::get_if<float>(&value)) out[key] = *f;
    else out[key] = std::get<std::string>(value);
  }
  return out;
}

const char* LevelName(engine::LogLevel l) {
  switch (l) {
    case engine::LogLevel::Info: return "info";
    case engine::LogLevel::Warning: return "warning";
    case engine::LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enumerators.
  return "info";
}

}  // namespace

// Collects the present state of the world, settings and game fields, then the counted things,
// where marks taken at the start of the script cut off what came before. The keys come out in the
// order they are set here, because ordered_json keeps insertion order.
void ScriptRunner::Dump(const Command& c) {
  ordered_json d;
  d["line"] = c.line;
  d["scene"] = {{"name", world_.activeScene().name()}, {"buildIndex", world_.activeScene().buildIndex()}};
  d["time"] = engine::Time::time;
  d["realtime"] = engine::Time::realtimeSinceStartup;
  d["timeScale"] = engine::Time::timeScale;
  d["listener"] = {{"volume", engine::AudioListener::volume}, {"pause", engine::AudioListener::pause}};
  d["objects"] = ObjectsOf(world_);
  // Reads the store that Runtime::Open set, so the runtime must still be open.
  d["prefs"] = PrefsOf(engine::PlayerPrefs::store());

  ordered_json game = ordered_json::object();
  for (const auto& f : GameStateFields()) game[f.name] = Typed(f.get());
  d["game"] = game;
  ordered_json statics = ordered_json::object();
  // The names come from the registry itself, which is why the result of Find is used without a
  // test for null.
  for (const auto& name : engine::StaticFieldRegistry::Names()) statics[name] = Typed(engine::StaticFieldRegistry::Find(name)->get());
  d["statics"] = statics;

  d["ads"] = AdRequestsSinceStart();
  ordered_json events = ordered_json::array();
  for (const auto& e : engine::AnalyticsSdk::Instance().Events()) {
    // Events up to and including the mark are from before the script: with a mark of 7, the first
    // one listed has number 8.
    if (e.seq <= analyticsStart_) continue;
    ordered_json ev = {{"kind", e.kind}, {"id", e.eventId}};
    // Events without a value get no "value" key, rather than a null.
    if (e.value) ev["value"] = *e.value;
    events.push_back(std::move(ev));
  }
  d["analytics"] = events;

  auto& device = engine::DeviceService::Instance();
  // The device service counts across runs, so the count at the start is taken off.
  d["vibrations"] = device.vibrationCount() - vibrationStart_;
  ordered_json opened = ordered_json::array();
  const auto& addresses = device.openedAddresses();
  // The mark is the number of addresses opened before: with 2 then and 5 now, entries 2, 3 and 4
  // are listed.
  for (size_t i = std::min(openedStart_, addresses.size()); i < addresses.size(); ++i) opened.push_back(addresses[i].requested);
  d["opened"] = opened;
  d["reachability"] = engine::NetworkReachabilityName(device.reachability());

  ordered_json log = ordered_json::array();
  const auto& entries = engine::LogSink::Instance().entries();
  // Begins at the script's first log entry, so earlier lines stay out.
  for (size_t i = LogStart(); i < entries.size(); ++i)
    log.push_back({{"level", LevelName(entries[i].level)}, {"text", entries[i].text}});
  d["log"] = log;

  // Texts from the game may hold bytes that are not UTF-8: shown replaced rather than thrown on.
  out_ << d.dump(-1, ' ', false, ordered_json::error_handler_t::replace) << "\n";
}

}  // namespace app::script
