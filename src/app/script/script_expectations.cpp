// The scripts' checks of what a player or tester would see: objects, texts, buttons, sounds,
// the scene, the log, ad requests, analytics events and opened addresses.
#include <algorithm>
#include <cctype>

#include "app/script/object_lookup.h"
#include "app/script/script_runner.h"
#include "app/script/text_join.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/device/device_service.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh.h"

namespace app::script {

namespace {

const char* Bool(bool b) { return b ? "true" : "false"; }

// Makes an empty text or trailing spaces visible in a message; quotes inside the text are not
// escaped.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The nearest inactive object at or above `o`, which is why it is not active in the hierarchy.
const engine::GameObject* InactiveAncestor(const engine::GameObject& o) {
  // The climb starts at the object itself, so an object that is switched off is its own answer.
  // Null means that everything up to the root is switched on.
  for (const engine::Transform* t = &o.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return &t->gameObject();
  return nullptr;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has. The
  // casts keep bytes above 127 from reaching tolower as negative values, which it does not accept.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The progression names of an event: "P1[:P2[:P3]]".
std::string ProgressionNames(const engine::AnalyticsEvent& e) {
  std::string names = e.progression1;
  if (!e.progression2.empty()) names += ":" + e.progression2;
  if (!e.progression3.empty()) names += ":" + e.progression3;
  return names;
}

// A script names analytics events as the game's facade sends them: a design event by its id,
// a progression event as "progression:STATUS:P1[:P2[:P3]][:SCORE]" (status in any case; without
// the score it counts every score), an ad event as "ad:ACTION:TYPE:SDK:PLACEMENT" (in any case).
bool EventMatches(const engine::AnalyticsEvent& e, std::string_view id) {
  constexpr std::string_view kProgression = "progression:";
  constexpr std::string_view kAd = "ad:";
  // Both the kind and the prefix must fit. A design event whose own id happens to start with
  // "progression:" falls through to the last line and is compared as it stands.
  if (e.kind == "progression" && id.substr(0, kProgression.size()) == kProgression) {
    std::string_view rest = id.substr(kProgression.size());
    // The first colon after the prefix ends the status, so "progression:start" with no names after
    // it matches nothing.
    size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return false;
    if (!EqualsIgnoringCase(rest.substr(0, colon), e.status)) return false;
    std::string names = ProgressionNames(e);
    std::string_view asked = rest.substr(colon + 1);
    if (asked == names) return true;
    // With names "w1:l2" and a score of 40, both "w1:l2" and "w1:l2:40" match, but "w1:l2:41" does
    // not. An event without a score can match by its names only.
    return e.score && asked == Join(names, ":", std::to_string(*e.score));
  }
  if (e.kind == "ad" && id.substr(0, kAd.size()) == kAd) return EqualsIgnoringCase(id.substr(kAd.size()), e.eventId);
  return e.kind == "design" && e.eventId == id;
}

// Gives an event the spelling EventMatches accepts, so a name shown in a failure message can be
// copied into a script. The status is lowered only for an even look, as matching ignores its case.
std::string ScriptNameOf(const engine::AnalyticsEvent& e) {
  if (e.kind == "progression") {
    std::string status = e.status;
    for (char& ch : status) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string id = Join("progression:", status, ":", ProgressionNames(e));
    if (e.score) id.append(":").append(std::to_string(*e.score));
    return id;
  }
  if (e.kind == "ad") return "ad:" + e.eventId;
  return e.eventId;
}

// "A, B, C" of the last few names, for a "found" message.
std::string Recent(const std::vector<std::string>& names, size_t keep = 8) {
  if (names.empty()) return "none";
  std::string out;
  // With 10 names and keep at 8, from is 2: the text starts with "..., " and lists names[2] to
  // names[9]. With 8 or fewer it lists them all.
  size_t from = names.size() > keep ? names.size() - keep : 0;
  if (from) out = "..., ";
  for (size_t i = from; i < names.size(); ++i) out += (i > from ? ", " : "") + names[i];
  return out;
}

}  // namespace

ScriptRunner::Outcome ScriptRunner::ExpectObjectFlag(const Command& c) {
  ObjectLookup found = FindObject(world_, c.path);
  // A path that finds nothing fails the check even when the script expects false, so a misspelt
  // path cannot pass as "not active" or "not playing".
  if (!found.object) return Outcome::Expected(Bool(c.flag), found.error);
  engine::GameObject& o = *found.object;
  switch (c.op) {
    case Op::ExpectActive: {
      // What a player sees: an object under an inactive parent is not there either.
      bool active = o.activeInHierarchy();
      if (active == c.flag) return Outcome::Ok();
      std::string found = Bool(active);
      // When the object itself is off, a plain "false" says enough. The parent is named only when
      // the cause lies higher up, where the script's path does not show it.
      if (const engine::GameObject* off = InactiveAncestor(o); off && off != &o)
        found += " (its parent '" + world_.PathOf(*off) + "' is inactive)";
      return Outcome::Expected(Bool(c.flag), found);
    }
    case Op::ExpectClickable: {
      auto* s = o.GetComponent<engine::Selectable>();
      if (!s) return Outcome::Expected(Bool(c.flag), "'" + c.path + "' has no button");
      bool clickable = s->IsInteractable();
      if (clickable == c.flag) return Outcome::Ok();
      std::string found = Bool(clickable);
      // The button's own flag is on and it still refuses input, so the message points above the
      // button instead of at it.
      if (!clickable && s->interactable) found += " (a canvas group above it is not interactable)";
      return Outcome::Expected(Bool(c.flag), found);
    }
    case Op::ExpectPlaying: {
      auto sources = o.GetComponents<engine::AudioSource>();
      if (sources.empty()) return Outcome::Expected(Bool(c.flag), "'" + c.path + "' has no AudioSource");
      // One playing source is enough for true; false needs every AudioSource on the object to be
      // silent.
      bool playing = std::any_of(sources.begin(), sources.end(), [](auto* s) { return s->isPlaying(); });
      if (playing == c.flag) return Outcome::Ok();
      return Outcome::Expected(Bool(c.flag), Bool(playing));
    }
    default:
      return Outcome::Fail("not an object check");
  }
}

ScriptRunner::Outcome ScriptRunner::ExpectText(const Command& c) {
  ObjectLookup found = FindObject(world_, c.path);
  if (!found.object) return Outcome::Expected(Quoted(c.text), found.error);
  std::string actual;
  // Text is asked for first, so it wins on an object that also has a TextMesh. The comparison
  // below is exact, including case and spaces.
  if (auto* t = found.object->GetComponent<engine::Text>()) actual = t->text;
  else if (auto* m = found.object->GetComponent<engine::TextMesh>()) actual = m->text;
  else return Outcome::Expected(Quoted(c.text), "'" + c.path + "' has no Text or TextMesh");
  if (actual == c.text) return Outcome::Ok();
  return Outcome::Expected(Quoted(c.text), Quoted(actual));
}

ScriptRunner::Outcome ScriptRunner::ExpectScene(const Command& c) {
  const engine::Scene& s = world_.activeScene();
  // A word that names a scene in the build list is compared as a name, and only otherwise as an
  // index. With no scene called "2", "expect scene 2" passes when the active scene's build index
  // is 2. The index is compared as text, so "02" would not match.
  bool byName = world_.BuildIndexOf(c.name) >= 0;
  bool same = byName ? s.name() == c.name : std::to_string(s.buildIndex()) == c.name;
  if (same) return Outcome::Ok();
  return Outcome::Expected(byName ? Quoted(c.name) : "build index " + c.name,
                           Quoted(s.name()) + " (build index " + std::to_string(s.buildIndex()) + ")");
}

ScriptRunner::Outcome ScriptRunner::ExpectLog(const Command& c) {
  const auto& entries = engine::LogSink::Instance().entries();
  const engine::LogEntry* match = nullptr;
  // Entries before LogStart() are left out of the search, and the first match is enough for both
  // forms of the check.
  for (size_t i = LogStart(); i < entries.size(); ++i)
    if (entries[i].text.find(c.text) != std::string::npos) { match = &entries[i]; break; }
  if (c.op == Op::ExpectNoLog) {
    if (!match) return Outcome::Ok();
    return Outcome::Expected("no log line containing " + Quoted(c.text), Quoted(match->text));
  }
  if (match) return Outcome::Ok();
  size_t n = entries.size() - LogStart();
  std::string found = "none in " + std::to_string(n) + " lines";
  // The test on n also guards back(), which must not be called on an empty list.
  if (n) found += " (last: " + Quoted(entries.back().text) + ")";
  return Outcome::Expected("a log line containing " + Quoted(c.text), found);
}

ScriptRunner::Outcome ScriptRunner::ExpectAd(const Command& c) {
  std::vector<std::string> requests = AdRequestsSinceStart();
  int64_t n = std::count(requests.begin(), requests.end(), c.name);
  // A given count must be met exactly, so "expect ad NAME 0" checks that there was no such
  // request; without a count, one or more will do. hasCount is what tells a written 0 from no
  // count.
  bool ok = c.hasCount ? n == c.count : n > 0;
  if (ok) return Outcome::Ok();
  std::string expected = c.hasCount ? std::to_string(c.count) + " " + c.name + " requests" : "a " + c.name + " request";
  return Outcome::Expected(expected, std::to_string(n) + " (requests so far: " + Recent(requests) + ")");
}

ScriptRunner::Outcome ScriptRunner::ExpectAnalytics(const Command& c) {
  int64_t n = 0;
  std::vector<std::string> seen;
  for (const auto& e : engine::AnalyticsSdk::Instance().Events()) {
    // Events numbered up to analyticsStart_ belong to the time before the checked span and count
    // neither as matches nor in the message.
    if (e.seq <= analyticsStart_) continue;
    if (EventMatches(e, c.text)) ++n;
    // These are the three kinds EventMatches can match; events of other kinds would only crowd the
    // message with names no script can ask for.
    if (e.kind == "design" || e.kind == "progression" || e.kind == "ad") seen.push_back(ScriptNameOf(e));
  }
  bool ok = c.hasCount ? n == c.count : n > 0;
  if (ok) return Outcome::Ok();
  std::string expected = c.hasCount ? std::to_string(c.count) + " events " + Quoted(c.text) : "an event " + Quoted(c.text);
  return Outcome::Expected(expected, std::to_string(n) + " (events so far: " + Recent(seen) + ")");
}

ScriptRunner::Outcome ScriptRunner::ExpectOpened(const Command& c) {
  const auto& opened = engine::DeviceService::Instance().openedAddresses();
  std::vector<std::string> names;
  // The clamp keeps the start within the list if it is now shorter than openedStart_; the loop
  // then simply finds nothing.
  for (size_t i = std::min(openedStart_, opened.size()); i < opened.size(); ++i) {
    // Either form of the address satisfies the check, but the failure message lists only the
    // requested ones.
    if (opened[i].requested == c.text || opened[i].launched == c.text) return Outcome::Ok();
    names.push_back(opened[i].requested);
  }
  return Outcome::Expected("an opened address " + Quoted(c.text), "opened so far: " + Recent(names));
}

}  // namespace app::script
