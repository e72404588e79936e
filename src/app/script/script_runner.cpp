/*
 * Carries out a parsed scenario script, one command at a time, against the world and the
 * process-wide engine services. Check resolves the names that can be known beforehand. Run then
 * notes how far the logs and counters have got, so that expectations can be measured from that
 * point, and hands the commands to Execute in script order. Execute picks the handler, whose
 * Outcome either succeeds or carries the text that Run prints and counts. Actions such as a key or
 * a field change run no frames themselves, so a script must advance the world before per-frame
 * code can react.
 */
#include "app/script/script_runner.h"

#include <cstdio>
#include <exception>
#include <ostream>

#include "app/script/game_state_fields.h"
#include "app/script/object_lookup.h"
#include "app/script/value_match.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/class_info.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/static_fields.h"
#include "platform/device/device_service.h"
#include "platform/input/input_system.h"
#include "platform/input/key_code.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdk/ad_request_log.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/sdk/analytics_sdk.h"

namespace app::script {

namespace {

// Five digits at most, so the largest index is 99999 and the std::stoi in SceneIndex can neither
// overflow nor throw. Signs, spaces and the empty string are refused; leading zeros pass, so "007"
// is 7.
bool IsIndex(const std::string& s) {
  return !s.empty() && s.size() < 6 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The build index a script's SCENE names: a scene name first, else a number; -1 for neither.
int SceneIndex(const engine::World& w, const std::string& scene) {
  // The name goes first, so a scene whose name is itself a number, say "2", wins over the scene at
  // build index 2.
  int byName = w.BuildIndexOf(scene);
  if (byName >= 0) return byName;
  if (IsIndex(scene)) {
    int i = std::stoi(scene);
    // A number past the end of the build list falls through to -1, the same answer as an unknown
    // name.
    if (i < static_cast<int>(w.buildList().size())) return i;
  }
  return -1;
}

// Lists the build list for error messages with each index beside its quoted name, in the form 0
// "A", 1 "B", since a script may use either one.
std::string SceneNames(const engine::World& w) {
  std::string out;
  for (size_t i = 0; i < w.buildList().size(); ++i) {
    if (i) out += ", ";
    out += std::to_string(i);
    out += " \"";
    out += w.buildList()[i].name;
    out += '"';
  }
  return out.empty() ? "none" : out;
}

// Seven significant digits: what a float holds, without its binary noise (0.01, not 0.00999999978).
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
  return out.empty() ? "none" : out;
}

}  // namespace

// The world and the stream are held by reference, so both must outlive the runner.
ScriptRunner::ScriptRunner(engine::World& world, std::ostream& out, std::string label)
    : world_(world), out_(out), label_(std::move(label)) {}

// Changes nothing in the world, so a misspelt name can be reported before the first command has
// acted. Object paths, components and their fields are not covered here: Call, SetField and
// ExpectField look them up when they execute, in whatever scene is active by then.
std::optional<ParseError> ScriptRunner::Check(const std::vector<Command>& commands) const {
  for (const Command& c : commands) {
    auto bad = [&](std::string m) { return ParseError{c.line, std::move(m)}; };
    switch (c.op) {
      case Op::Load:
      case Op::ExpectScene:
        if (SceneIndex(world_, c.name) < 0) return bad("no scene '" + c.name + "' in the build list; scenes: " + SceneNames(world_));
        break;
      case Op::Key:
        if (!engine::KeyCodeFromName(c.name)) return bad("no key named '" + c.name + "' (escape, space, return, a..z, 0..9, up, f1, ...)");
        break;
      case Op::Ads:
        if (!engine::AdSandbox::FindProfile(c.name))
          return bad("no ad profile '" + c.name + "'; profiles: " + Joined(engine::AdSandbox::ProfileNames()));
        break;
      case Op::StaticSet:
      case Op::StaticExpect:
        if (!engine::StaticFieldRegistry::Find(c.name))
          return bad("no static field '" + c.name + "' is registered; known: " + Joined(engine::StaticFieldRegistry::Names()));
        break;
      case Op::GameSet:
      case Op::GameExpect:
        if (!FindGameStateField(c.name))
          return bad("the game state has no field '" + c.name + "'; fields: " + GameStateFieldNames());
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

RunCounts ScriptRunner::Run(const std::vector<Command>& commands) {
  // These services are process-wide and may already hold entries when a run starts. Each mark is
  // taken before the first command, so what the script itself causes lies after it.
  logStart_ = engine::LogSink::Instance().entries().size();
  adStart_ = engine::AdRequestLog::Instance().entries().size();
  analyticsStart_ = 0;
  // The mark is the highest sequence number seen, not the length of the event list, and stays 0 if
  // there are no events yet. With events 4, 5 and 6 present it becomes 6, and the first event of
  // this run is the first one above 6.
  for (const auto& e : engine::AnalyticsSdk::Instance().Events()) analyticsStart_ = std::max(analyticsStart_, e.seq);
  auto& device = engine::DeviceService::Instance();
  vibrationStart_ = device.vibrationCount();
  openedStart_ = device.openedAddresses().size();

  RunCounts counts;
  for (const Command& c : commands) {
    Outcome o;
    try {
      o = Execute(c);
    } catch (const std::exception& e) {
      // Game code raises nothing to its callers; one that does leaves the run in a state no
      // later line can be trusted on, so the script stops here.
      out_ << label_ << ":" << c.line << ": " << c.source << ": stopped: the game raised an error: " << e.what() << "\n";
      // The command that raised counts as one failure, whether it was an action or an expectation.
      // The commands after it are neither run nor counted.
      ++counts.failed;
      break;
    }
    // Expectations count either way, actions only when they fail, so passed plus failed is not the
    // number of commands. Three actions, one of them failing, and two met expectations give passed
    // 2 and failed 1.
    if (c.isExpectation()) {
      if (o.ok) ++counts.passed;
      else ++counts.failed;
    } else if (!o.ok) {
      ++counts.failed;
    }
    if (!o.ok) out_ << label_ << ":" << c.line << ": " << c.source << ": " << o.message << "\n";
  }
  out_.flush();
  return counts;
}

size_t ScriptRunner::LogStart() const {
  // A sink cleared by someone else since the start: count from its beginning.
  return std::min(logStart_, engine::LogSink::Instance().entries().size());
}

std::vector<std::string> ScriptRunner::AdRequestsSinceStart() const {
  const auto& all = engine::AdRequestLog::Instance().entries();
  // The clamp keeps the start iterator inside the list: if the list is now shorter than it was at
  // the start, the result is empty instead of reading past the end.
  size_t from = std::min(adStart_, all.size());
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

// Short commands are handled in place and the rest go to a handler. A failure comes back as an
// Outcome and is not printed here, so Run stays the one place that writes messages and counts.
ScriptRunner::Outcome ScriptRunner::Execute(const Command& c) {
  switch (c.op) {
    case Op::Seed:
      // Only stored: Load applies it just before it queues a scene. Until then the random
      // generator is untouched, and a second seed command before that load replaces the first.
      pendingSeed_ = static_cast<uint32_t>(c.count);
      return Outcome::Ok();
    case Op::Online:
      // The override lives in the device service, not in the runner, so it holds for the commands
      // that follow until another online or offline command replaces it.
      engine::DeviceService::Instance().SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
      return Outcome::Ok();
    case Op::Offline:
      engine::DeviceService::Instance().SetReachabilityOverride(engine::NetworkReachability::NotReachable);
      return Outcome::Ok();
    case Op::PrefsSet:
    case Op::PrefsExpect:
    case Op::PrefsAbsent:
      return Prefs(c);
    case Op::Load:
      return Load(c);
    case Op::Frames:
      world_.RunFrames(static_cast<int>(c.count));
      return Outcome::Ok();
    case Op::Wait:
      world_.RunFor(c.number);
      return Outcome::Ok();
    case Op::Press:
    case Op::Release:
    case Op::Click:
      return Pointer(c);
    case Op::Key:
      return Key(c);
    case Op::Call:
      return Call(c);
    case Op::ExpectActive:
    case Op::ExpectClickable:
    case Op::ExpectPlaying:
      return ExpectObjectFlag(c);
    case Op::ExpectText:
      return ExpectText(c);
    case Op::ExpectScene:
      return ExpectScene(c);
    case Op::ExpectTimescale:
      return ExpectNumber("time scale", c.number, engine::Time::timeScale);
    case Op::ExpectListenerVolume:
      return ExpectNumber("listener volume", c.number, engine::AudioListener::volume);
    case Op::ExpectListenerPause: {
      bool paused = engine::AudioListener::pause;
      if (paused == c.flag) return Outcome::Ok();
      return Outcome::Expected(c.flag ? "true" : "false", paused ? "true" : "false");
    }
    case Op::ExpectLog:
    case Op::ExpectNoLog:
      return ExpectLog(c);
    case Op::ExpectAd:
      return ExpectAd(c);
    case Op::ExpectAnalytics:
      return ExpectAnalytics(c);
    case Op::ExpectField:
      return ExpectField(c);
    case Op::SetField:
      return SetField(c);
    case Op::GameSet:
      return GameSet(c);
    case Op::GameExpect:
      return GameExpect(c);
    case Op::StaticSet:
      return StaticSet(c);
    case Op::StaticExpect:
      return StaticExpect(c);
    case Op::AppPause:
    case Op::AppResume:
      world_.SetApplicationPaused(c.op == Op::AppPause);
      return Outcome::Ok();
    case Op::Ads: {
      std::string error;
      // Check has already confirmed that the profile exists when it was run first, but the switch
      // itself can still be refused, and the sandbox then supplies the reason.
      if (!engine::AdSandbox::SetProfile(c.name, &error)) return Outcome::Fail(error);
      return Outcome::Ok();
    }
    case Op::ExpectVibrations: {
      // The device counter is never reset here, so the run's share is a difference: 5 at the start
      // and 7 now means 2. The match is exact, and too many vibrations fail just as too few do.
      int n = engine::DeviceService::Instance().vibrationCount() - vibrationStart_;
      if (n == c.count) return Outcome::Ok();
      return Outcome::Expected(std::to_string(c.count) + " vibrations", std::to_string(n));
    }
    case Op::ExpectOpened:
      return ExpectOpened(c);
    case Op::Dump:
      Dump(c);
      return Outcome::Ok();
  }
  // Reached only by an Op that has no case above. A new command must be added to the switch, or
  // each use of it counts as a failure.
  return Outcome::Fail("a command this runner does not know");
}

// Compares with the tolerance of NumbersClose, so an expected 0.3 is met by a float holding
// 0.300000012. Both numbers are shortened to seven digits for the message only, not for the
// comparison.
ScriptRunner::Outcome ScriptRunner::ExpectNumber(const std::string& what, double expected, double actual) {
  if (NumbersClose(expected, actual)) return Outcome::Ok();
  return Outcome::Expected(what + " " + Number(expected), Number(actual));
}

ScriptRunner::Outcome ScriptRunner::Load(const Command& c) {
  // Looked up again because Run does not depend on Check having been called.
  int index = SceneIndex(world_, c.name);
  if (index < 0) return Outcome::Fail("no scene '" + c.name + "' in the build list; scenes: " + SceneNames(world_));
  // Seeding comes before the load is queued so that whatever the scene draws while it starts
  // follows from the seed. The seed is used once: a later load without its own seed command
  // carries on the same random sequence. A name that is not found returns above and leaves the
  // seed pending.
  if (pendingSeed_) {
    engine::Random::InitState(*pendingSeed_);
    pendingSeed_.reset();
  }
  if (!world_.LoadScene(index)) return Outcome::Fail("the load of '" + c.name + "' was refused");
  // A load takes effect at the start of the next frame; the scene may queue another load at
  // once (a loading screen), which is the script's to wait for.
  for (int i = 0; i < kLoadFrameLimit; ++i) {
    world_.Frame();
    // Tested after every frame, so the command returns on the first frame with the wanted scene
    // active, before that scene can move on to another one.
    if (world_.activeScene().buildIndex() == index) return Outcome::Ok();
  }
  return Outcome::Fail("the active scene is still \"" + world_.activeScene().name() + "\" after " +
                       std::to_string(kLoadFrameLimit) + " frames");
}

// Serves the set, expect and absent commands, all on the live settings store. Scripts write
// integers only, but the expectations can describe a value of another type that the game has
// stored.
ScriptRunner::Outcome ScriptRunner::Prefs(const Command& c) {
  engine::PrefsStore& store = engine::PlayerPrefs::store();
  if (c.op == Op::PrefsSet) {
    if (!store.SetInt(c.name, static_cast<int32_t>(c.count)))
      return Outcome::Fail("the settings store could not write " + c.name + " to disk (see the log)");
    return Outcome::Ok();
  }
  const auto& values = store.values();
  auto it = values.find(c.name);
  // Built before either expectation is judged, so both failure messages can say what is really
  // there, including its type.
  std::string found = "no key " + c.name;
  if (it != values.end()) {
    if (auto* i = std::get_if<int32_t>(&it->second)) found = c.name + " = " + std::to_string(*i);
    else if (auto* f = std::get_if<float>(&it->second)) found = c.name + " = " + engine::FormatFloat(*f) + " (a decimal)";
    else found = c.name + " = \"" + std::get<std::string>(it->second) + "\" (a text)";
  }
  if (c.op == Op::PrefsAbsent) {
    if (it == values.end()) return Outcome::Ok();
    return Outcome::Expected("no key " + c.name, found);
  }
  // The stored type must be an integer too. When 3 is expected, a key that holds the decimal 3
  // fails, and the message marks it as a decimal.
  if (it != values.end())
    if (auto* i = std::get_if<int32_t>(&it->second); i && *i == c.count) return Outcome::Ok();
  return Outcome::Expected(c.name + " = " + std::to_string(c.count), found);
}

ScriptRunner::Outcome ScriptRunner::Key(const Command& c) {
  auto key = engine::KeyCodeFromName(c.name);
  if (!key) return Outcome::Fail("no key named '" + c.name + "'");
  auto& input = engine::InputSystem::Instance();
  // The flag chooses between pressing and releasing. No frame runs here, so scene code that polls
  // keys each frame sees the change once a later command advances the world.
  if (c.flag) input.InjectKeyDown(*key);
  else input.InjectKeyUp(*key);
  return Outcome::Ok();
}

ScriptRunner::Outcome ScriptRunner::Call(const Command& c) {
  ComponentLookup found = FindComponent(world_, c.path, c.component);
  if (!found.component) return Outcome::Fail(found.error);
  const engine::OperationInfo* op = found.component->classInfo().FindOperation(c.name);
  if (!op) {
    std::string names;
    for (const auto* o : found.component->classInfo().AllOperations()) names += (names.empty() ? "" : ", ") + o->name;
    return Outcome::Fail(c.component + " has no operation " + c.name + " (operations: " + (names.empty() ? "none" : names) + ")");
  }
  // Arity is checked before the call so that a missing or surplus argument gets its own message,
  // distinct from an argument of the wrong kind, which CallOperation reports by returning false.
  if (op->arity == 1 && !c.hasValue) return Outcome::Fail(c.name + " takes an argument");
  if (op->arity == 0 && c.hasValue) return Outcome::Fail(c.name + " takes no argument");
  engine::Value arg;
  // Quotes keep the argument a text: "5" in quotes is passed as a string, while a bare 5 goes
  // through ParseValue. Without an argument the default Value is passed.
  if (c.hasValue) arg = c.value.quoted ? engine::Value(c.value.text) : engine::ParseValue(c.value.text);
  if (!found.component->CallOperation(c.name, arg))
    return Outcome::Fail("'" + c.value.text + "' is not an argument " + c.name + " takes");
  return Outcome::Ok();
}

ScriptRunner::Outcome ScriptRunner::SetField(const Command& c) {
  ComponentLookup found = FindComponent(world_, c.path, c.component);
  if (!found.component) return Outcome::Fail(found.error);
  const engine::FieldInfo* f = found.component->classInfo().FindField(c.name);
  if (!f) return Outcome::Fail(c.component + " has no field " + c.name + " (fields: " + FieldNames(*found.component) + ")");
  // A field registered without a setter can still be read by ExpectField, but a script cannot
  // write it.
  if (!f->set) return Outcome::Fail(c.component + "." + c.name + " cannot be set from a script");
  if (!f->set(*found.component, c.value.text))
    return Outcome::Fail("'" + c.value.text + "' is not a value of " + c.component + "." + c.name);
  // Passes that leave alone what stood still (layout, the brake zones' cells) must see it.
  found.component->transform().NoteSubtreeChange();
  return Outcome::Ok();
}

ScriptRunner::Outcome ScriptRunner::ExpectField(const Command& c) {
  ComponentLookup found = FindComponent(world_, c.path, c.component);
  // A missing object or field is reported in the "expected, found" form, so it counts as an unmet
  // expectation and not as an error that ends the script.
  if (!found.component) return Outcome::Expected(c.component + "." + c.name + " = " + c.value.text, found.error);
  const engine::FieldInfo* f = found.component->classInfo().FindField(c.name);
  if (!f)
    return Outcome::Expected(c.component + "." + c.name + " = " + c.value.text,
                             "no such field (fields: " + FieldNames(*found.component) + ")");
  std::string actual = f->get(*found.component);
  // Both sides are compared as text first and then as numbers or lists, so the script need not
  // copy the game's exact formatting.
  if (ValuesMatch(c.value.text, actual)) return Outcome::Ok();
  return Outcome::Expected(c.name + " = " + c.value.text, c.name + " = " + actual);
}

// Used in error messages only, so that a misspelt field name is answered with the names that would
// work.
std::string ScriptRunner::FieldNames(const engine::Component& component) {
  std::string names;
  for (const auto* f : component.classInfo().AllFields()) names += (names.empty() ? "" : ", ") + f->name;
  return names.empty() ? "none" : names;
}

// Works on the game's global state, so no object path is needed and no scene has to be loaded. The
// setter parses the text itself and returns false if it does not fit the field.
ScriptRunner::Outcome ScriptRunner::GameSet(const Command& c) {
  const GameStateField* f = FindGameStateField(c.name);
  if (!f) return Outcome::Fail("the game state has no field '" + c.name + "'; fields: " + GameStateFieldNames());
  if (!f->set(c.value.text)) return Outcome::Fail("'" + c.value.text + "' is not a value of GameManager." + c.name);
  return Outcome::Ok();
}

ScriptRunner::Outcome ScriptRunner::GameExpect(const Command& c) {
  const GameStateField* f = FindGameStateField(c.name);
  if (!f) return Outcome::Expected(c.name + " = " + c.value.text, "no such field; fields: " + GameStateFieldNames());
  std::string actual = f->get();
  if (ValuesMatch(c.value.text, actual)) return Outcome::Ok();
  return Outcome::Expected(c.name + " = " + c.value.text, c.name + " = " + actual);
}

ScriptRunner::Outcome ScriptRunner::StaticSet(const Command& c) {
  // Static fields belong to no object and keep a value set here across scene loads, unless the
  // game changes it. RunScriptSource resets the registry before each script, so the value does not
  // leak into the next one.
  const engine::StaticFieldInfo* f = engine::StaticFieldRegistry::Find(c.name);
  if (!f) return Outcome::Fail("no static field '" + c.name + "' is registered");
  if (!f->set(c.value.text)) return Outcome::Fail("'" + c.value.text + "' is not a value of " + c.name);
  return Outcome::Ok();
}

ScriptRunner::Outcome ScriptRunner::StaticExpect(const Command& c) {
  const engine::StaticFieldInfo* f = engine::StaticFieldRegistry::Find(c.name);
  if (!f) return Outcome::Expected(c.name + " = " + c.value.text, "no such static field");
  std::string actual = f->get();
  if (ValuesMatch(c.value.text, actual)) return Outcome::Ok();
  return Outcome::Expected(c.name + " = " + c.value.text, c.name + " = " + actual);
}

}  // namespace app::script
