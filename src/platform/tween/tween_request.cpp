/*
 * Turns a method and its raw arguments into a TweenRequest whose fields hold either a checked
 * value or their default. ReadTweenRequest first warns about keys the method does not know, then
 * reads the whole vector, the single axes, the timing, and finally the options and completion.
 * Reader supplies the shared log prefix and the number checks. A bad value is logged and skipped
 * on its own, so the rest of the request still takes effect.
 */
#include "platform/tween/tween_request.h"

#include <cctype>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

namespace {

std::string Folded(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The whole-vector key of each method.
const char* VectorKeyOf(TweenMethod m) {
  switch (m) {
    case TweenMethod::MoveTo: return "position";
    case TweenMethod::ScaleTo: return "scale";
    case TweenMethod::RotateTo: return "rotation";
    case TweenMethod::MoveBy:
    case TweenMethod::RotateBy: return "amount";
  }
  return "position";
}

class Reader {
 public:
  Reader(const TweenArgs& args, TweenMethod method, const std::string& objectName)
      : args_(args), prefix_(std::string("Tween ") + TweenMethodName(method) + " on '" + objectName + "': ") {}

  void Bad(const std::string& key, const std::string& why) const {
    // Dereferences the result of Find, so the key must be present in the arguments.
    Debug::LogError(prefix_ + "\"" + key + "\" " + why + " (" + TweenValueToString(*args_.Find(key)) + "); using the default");
  }
  void Warn(const std::string& text) const { Debug::LogWarning(prefix_ + text); }

  // A finite number at least `min`, or nullopt (reported) when present but unusable.
  std::optional<float> Number(const std::string& key, float min, bool strictlyAbove) const {
    if (!args_.Has(key)) return std::nullopt;
    auto f = args_.GetFloat(key);
    if (!f) { Bad(key, "is not a number"); return std::nullopt; }
    if (!std::isfinite(*f)) { Bad(key, "is not a finite number"); return std::nullopt; }
    // With min 0, a time of 0 passes while a speed of 0 is refused, since Begin divides the
    // distance by speed.
    if (strictlyAbove ? !(*f > min) : *f < min) {
      Bad(key, strictlyAbove ? "must be above " + FormatFloat(min) : "must not be below " + FormatFloat(min));
      return std::nullopt;
    }
    return f;
  }

  const TweenArgs& args() const { return args_; }

 private:
  const TweenArgs& args_;
  std::string prefix_;
};

}  // namespace

const char* TweenMethodName(TweenMethod m) {
  switch (m) {
    case TweenMethod::MoveTo: return "MoveTo";
    case TweenMethod::MoveBy: return "MoveBy";
    case TweenMethod::ScaleTo: return "ScaleTo";
    case TweenMethod::RotateTo: return "RotateTo";
    case TweenMethod::RotateBy: return "RotateBy";
  }
  return "MoveTo";
}

TweenRequest ReadTweenRequest(TweenMethod method, const TweenArgs& args, const std::string& objectName) {
  TweenRequest spec;
  spec.method = method;
  Reader r(args, method, objectName);
  // The accepted vector key depends on the method: "position" given to MoveBy is reported as
  // unknown, because MoveBy reads "amount".
  const std::string vectorKey = VectorKeyOf(method);

  for (const std::string& key : args.Keys()) {
    // Keys come back as the caller spelled them, so they are folded for comparison while the
    // warning quotes the original.
    std::string k = Folded(key);
    bool known = k == "x" || k == "y" || k == "z" || k == vectorKey || k == "time" || k == "speed" || k == "delay" ||
                 k == "islocal" || k == "easetype" || k == "looptype" || k == "oncomplete" || k == "oncompletetarget";
    if (!known) r.Warn("unknown key \"" + key + "\" is ignored");
  }

  if (args.Has(vectorKey)) {
    auto v = args.GetVector3(vectorKey);
    if (!v) r.Bad(vectorKey, "is not a vector");
    else if (!Finite(*v)) r.Bad(vectorKey, "is not a finite vector");
    else {
      spec.axis[0] = v->x;
      spec.axis[1] = v->y;
      spec.axis[2] = v->z;
    }
  }
  // Read after the vector so that single axes win: position (1, 2, 3) with y = 5 gives 1, 5, 3,
  // while a non-finite y leaves the 2 in place.
  const char* axisKeys[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i)
    if (auto f = r.Number(axisKeys[i], -INFINITY, false)) spec.axis[i] = *f;

  if (auto t = r.Number("time", 0.0f, false)) spec.time = *t;
  if (auto s = r.Number("speed", 0.0f, true)) spec.speed = *s;
  if (auto d = r.Number("delay", 0.0f, false)) spec.delay = *d;

  if (args.Has("islocal")) {
    auto b = args.GetBool("islocal");
    if (b) spec.isLocal = *b;
    else r.Bad("islocal", "is not true or false");
  }
  if (args.Has("easetype")) {
    auto s = args.GetString("easetype");
    // A value that is not text ends up empty too, so wrong types and unknown names share one
    // report.
    auto e = s ? ParseEaseType(*s) : std::nullopt;
    if (e) spec.ease = *e;
    else r.Bad("easetype", "is not an easing curve (linear, easeOutSine, easeOutExpo, easeOutBack, easeOutElastic)");
  }
  if (args.Has("looptype")) {
    auto s = args.GetString("looptype");
    auto l = s ? ParseLoopType(*s) : std::nullopt;
    if (l) spec.loop = *l;
    else r.Bad("looptype", "is not a loop type (none, loop, pingPong)");
  }
  if (args.Has("oncomplete")) {
    auto s = args.GetString("oncomplete");
    if (s) spec.onComplete = *s;
    else r.Bad("oncomplete", "is not an operation name");
  }
  if (args.Has("oncompletetarget")) {
    // Two levels to test: an empty optional means the value is not an object, while a held null
    // pointer only warns and leaves the default.
    auto o = args.GetObject("oncompletetarget");
    if (!o) r.Bad("oncompletetarget", "is not an object");
    else if (!*o) r.Warn("\"oncompletetarget\" is null; the completion goes to the tweened object");
    else {
      spec.onCompleteTarget = *o;
      // Lets Complete tell a target that was given and later cleared by a scene unload from one
      // never given, so it does not fall back to the tweened object.
      spec.hasCompleteTarget = true;
    }
  }
  return spec;
}

}  // namespace engine
