#pragma once
// A component that writes every hook and operation it receives to one shared journal,
// so tests can read back the exact order of engine calls across objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine::testing_support {

class Journal {
 public:
  static Journal& Instance() {
    static Journal journal;
    return journal;
  }
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Clear() { lines_.clear(); }
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines that start with `prefix`, in order.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  size_t Count(const std::string& line) const {
    size_t n = 0;
    for (const auto& l : lines_) n += l == line;
    return n;
  }

 private:
  std::vector<std::string> lines_;
};

class Recorder : public Component {
  ENGINE_COMPONENT(Recorder)

 public:
  explicit Recorder(std::string name = "r") : id(std::move(name)) {}
  std::string id;
  int number = 0;
  bool logFrames = false;  // Update/FixedUpdate/LateUpdate are counted; journaled only when asked

  int updates = 0;
  int fixedUpdates = 0;
  int lateUpdates = 0;

  // Optional behaviour injected by a test at a hook.
  std::function<void(Recorder&)> onAwake, onEnable, onDisable, onStart, onUpdate, onDestroy;

  void Awake() override { Note("Awake"); if (onAwake) onAwake(*this); }
  void OnEnable() override { Note("OnEnable"); if (onEnable) onEnable(*this); }
  void OnDisable() override { Note("OnDisable"); if (onDisable) onDisable(*this); }
  void Start() override { Note("Start"); if (onStart) onStart(*this); }
  void Update() override {
    ++updates;
    if (logFrames) Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void FixedUpdate() override {
    ++fixedUpdates;
    if (logFrames) Note("FixedUpdate");
  }
  void LateUpdate() override {
    ++lateUpdates;
    if (logFrames) Note("LateUpdate");
  }
  void OnDestroy() override { Note("OnDestroy"); if (onDestroy) onDestroy(*this); }

  void Ping() { Note("Ping"); }
  void TakeInt(int v) { Note("TakeInt " + std::to_string(v)); }
  void TakeFloat(float v) { Note("TakeFloat " + FormatFloat(v)); }
  void TakeBool(bool v) { Note(std::string("TakeBool ") + (v ? "true" : "false")); }
  void TakeString(std::string v) { Note("TakeString " + v); }
  Sequence Blink() {
    Note("Blink begins");
    co_await Wait(1.0f);
    Note("Blink ends");
  }

  void Note(const std::string& what) { Journal::Instance().Add(id + ":" + what); }
};

inline const ClassInfo& Recorder::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<Recorder>("Recorder")
                                    .Op("Ping", &Recorder::Ping)
                                    .Op("TakeInt", &Recorder::TakeInt)
                                    .Op("TakeFloat", &Recorder::TakeFloat)
                                    .Op("TakeBool", &Recorder::TakeBool)
                                    .Op("TakeString", &Recorder::TakeString)
                                    .Op("Blink", &Recorder::Blink)
                                    .Field("id", &Recorder::id)
                                    .Field("number", &Recorder::number);
  return info;
}

// A second class, for lookups by type.
class Marker : public Component {
  ENGINE_COMPONENT(Marker)

 public:
  int value = 0;
  void Ping() { Journal::Instance().Add("marker:Ping"); }
};

inline const ClassInfo& Marker::StaticClass() {
  static const ClassInfo info =
      ClassInfo::Of<Marker>("Marker").Op("Ping", &Marker::Ping).Field("value", &Marker::value);
  return info;
}

// Makes an object with a Recorder named `id` (the object takes the same name).
inline Recorder& MakeRecorder(const std::string& id, Transform* parent = nullptr) {
  // The id goes in through the constructor: outside a scene build, Awake runs inside AddComponent.
  return GameObject::Create(id, parent).AddComponent<Recorder>(id);
}

// Every test starts with an empty journal and log.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    Journal::Instance().Clear();
    LogSink::Instance().Clear();
  }
  std::vector<std::string> lines() const { return Journal::Instance().lines(); }
  std::vector<std::string> With(const std::string& prefix) const {
    return Journal::Instance().With(prefix);
  }
  static bool Logged(const std::string& fragment) { return LogSink::Instance().Contains(fragment); }
};

}  // namespace engine::testing_support
