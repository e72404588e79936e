/*
 * Drives small visual motions: panels sliding in, spinning parts, scrolling pictures, dragged
 * objects and timed effects. The continuous ones advance in Update, dragging follows mouse events,
 * and SlideEffect and BlinkEffect run as coroutines. What a component needs later, such as a
 * resting position or a material, is taken in Awake or Start. `isSlideEffectDone` is static, so
 * all slides share one flag: Slide clears it and the tween's completion sets it through
 * rotateDone.
 */
#include "effects/menu_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/field_traits.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/static_fields.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace game {

using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {
// Built by appending (GCC 12 warns falsely on "(" + string).
std::string Text2(const Vector2& v) {
  std::string out("(");
  out.append(engine::FormatFloat(v.x)).append(", ").append(engine::FormatFloat(v.y)).append(")");
  return out;
}

// The initialiser runs for its side effect, which makes the static flag reachable by name;
// StaticClass mentions the constant only so that it counts as used.
const bool kSlideFlagRegistered =
    engine::StaticFieldRegistry::Register("SlideEffect.isSlideEffectDone", &SlideEffect::isSlideEffectDone);
}  // namespace

// ---- UISlideIn

const engine::ClassInfo& UISlideIn::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<UISlideIn>("UISlideIn")
                    .Field("slideType", &UISlideIn::slideType)
                    .Field("smooth", &UISlideIn::smooth)
                    .Field("rectObject", &UISlideIn::rectObject)
                    .Property("anchoredPosition", [](const UISlideIn& c) { return Text2(c.anchoredPosition); })
                    .Property("startingPosition", [](const UISlideIn& c) { return Text2(c.startingPosition); }));
  return info;
}
void UISlideIn::Awake() {
  // OnEnable and Update use this pointer without a check, so Awake has to run before them.
  rectObject = &engine::EnsureRectTransform(gameObject());
  anchoredPosition = rectObject->anchoredPosition();
  // `anchoredPosition` stays the resting place, while `startingPosition` is the moving value that
  // Update brings back to it.
  startingPosition = anchoredPosition;
}
void UISlideIn::OnEnable() {
  const auto w = static_cast<float>(engine::ScreenSize::width());
  const auto h = static_cast<float>(engine::ScreenSize::height());
  switch (slideType) {
    // The shift is added to wherever the last slide got to, so a panel that had come to rest
    // starts a full screen size away: resting at y 0 with a height of 1080, it starts at -1080.
    case SlideType::FromBottom: startingPosition.y -= h; break;
    case SlideType::FromTop: startingPosition.y += h; break;
    case SlideType::FromLeft: startingPosition.x -= w; break;
    case SlideType::FromRight: startingPosition.x += w; break;
  }
  rectObject->SetAnchoredPosition(startingPosition);
}
void UISlideIn::Update() {
  const float t = std::clamp(smooth, 0.0f, 1.0f);
  // `smooth` is a fixed weight, not a running time: each frame covers the share s of the distance
  // left. At 0.1, s is 0.03 - 0.002 = 0.028, so a panel 1000 away is 972 away a frame later. At 0
  // it never moves, at 1 it arrives at once, and in between more frames a second bring it in
  // sooner.
  const float s = 3 * t * t - 2 * t * t * t;
  if (slideType == SlideType::FromLeft || slideType == SlideType::FromRight)
    startingPosition.x = startingPosition.x * (1 - s) + anchoredPosition.x * s;
  else
    startingPosition.y = startingPosition.y * (1 - s) + anchoredPosition.y * s;
  rectObject->SetAnchoredPosition(startingPosition);
}

// ---- FanRotate

const engine::ClassInfo& FanRotate::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<FanRotate>("FanRotate")
                                                      .Field("RotateAxis", &FanRotate::RotateAxis)
                                                      .Field("speed", &FanRotate::speed));
  return info;
}
void FanRotate::Start() { body_ = gameObject().GetComponentInParent<engine::Rigidbody>(); }
void FanRotate::Update() {
  // With a rigid body on the object or above it, the fan turns only while that body moves faster
  // than 1 unit a second; without one it turns all the time. The negated test also stops it when
  // the speed is not a number.
  if (body_ && !(body_->velocity().magnitude() > 1.0f)) return;
  Vector3 turn;
  const float degrees = static_cast<float>(speed) * Time::deltaTime;
  switch (RotateAxis) {
    case Axis::X: turn.x = degrees; break;
    case Axis::Y: turn.y = degrees; break;
    case Axis::Z: turn.z = degrees; break;
  }
  transform().Rotate(turn, engine::Space::Self);
}

// ---- bgScrollling

const engine::ClassInfo& bgScrollling::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<bgScrollling>("bgScrollling")
                    .Field("speed", &bgScrollling::speed)
                    .Property("savedOffset", [](const bgScrollling& c) { return Text2(c.savedOffset); }));
  return info;
}
void bgScrollling::Start() {
  auto* renderer = gameObject().GetComponent<engine::Renderer>();
  material_ = renderer ? renderer->material() : nullptr;
  // Taken before the first Update overwrites the offset, because OnDisable puts this value back.
  if (missing_.Present(material_, *this, "its renderer's material")) savedOffset = material_->mainTextureOffset;
  for (const char* name : {"collision", "partical1"}) {
    engine::GameObject* o = engine::GameObject::Find(name);
    // Each object is handled by itself: a missing one is passed over and the other still gets its
    // order and starts playing.
    if (!missing_.Present(o, *this, name)) continue;
    if (auto* r = o->GetComponent<engine::ParticleSystemRenderer>()) r->sortingOrder = 50;
    if (auto* p = o->GetComponent<engine::ParticleSystem>()) p->Play();
  }
}
void bgScrollling::Update() {
  if (!missing_.Present(material_, *this, "its renderer's material")) return;
  double whole;
  // Keeping only the fraction holds the offset within one texture width however long the game
  // runs, and working in double keeps the fraction fine at large times. modf keeps the sign, hence
  // the added 1 below: at time 2.5, speed 0.5 gives 1.25 and so 0.25, while speed -0.5 gives -0.25
  // and so 0.75.
  const auto x = static_cast<float>(std::modf(Time::time * static_cast<double>(speed), &whole));
  const float offset = x < 0 ? x + 1.0f : x;
  engine::Debug::Log("X1 :" + engine::FormatFloat(offset));
  material_->mainTextureOffset = {offset, 0};
}
void bgScrollling::OnDisable() {
  // Also brings back the vertical offset, which Update sets to 0.
  if (material_) material_->mainTextureOffset = savedOffset;
}

// ---- ScrollScript

const engine::ClassInfo& ScrollScript::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<ScrollScript>("ScrollScript")
                    .Property("speed", [](const ScrollScript& c) { return Text2(c.speed); })
                    .Property("direction", [](const ScrollScript& c) { return Text2(c.direction); }));
  return info;
}
void ScrollScript::Update() {
  // Speed and direction multiply axis by axis, so a 0 in `direction` holds that axis still and a
  // -1 reverses it: speed (2, 2) with direction (-1, 0) moves -0.04 in x over 0.02 s.
  transform().Translate(Vector3(speed.x * direction.x, speed.y * direction.y, 0) * Time::deltaTime, engine::Space::Self);
}

// ---- Drag

const engine::ClassInfo& Drag::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<Drag>("Drag")
                                                      .Field("screenPoint", &Drag::screenPoint)
                                                      .Field("offset", &Drag::offset));
  return info;
}
bool Drag::PointerInWorld(Vector3& out) {
  engine::Camera* camera = engine::Camera::main();
  // On false `out` is left unwritten, so the callers return before using their point.
  if (!missing_.Present(camera, *this, "the main camera")) return false;
  const Vector3 mouse = engine::Input::mousePosition();
  // Only the z of `screenPoint` is used, as the depth at which the flat mouse position becomes a
  // world point.
  out = camera->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, screenPoint.z));
  return true;
}
void Drag::OnMouseDown() {
  Vector3 point;
  if (!PointerInWorld(point)) return;
  // Keeps the object from jumping to the pointer: grabbed at x 2 while it stands at 5, the offset
  // is 3, and a pointer moved to 4 puts it at 7.
  offset = transform().position() - point;
  if (ActionDownEvent) ActionDownEvent();
}
void Drag::OnMouseDrag() {
  Vector3 point;
  if (!PointerInWorld(point)) return;
  Vector3 p = point + offset;
  // Holds the object on the z = 0 plane, whatever depth the pointer and the offset give.
  p.z = 0;
  transform().SetPosition(p);
  if (ActionMoveEvent) ActionMoveEvent();
}
void Drag::OnMouseUp() {
  engine::Cursor::SetVisible(true);
  if (ActionUpEvent) ActionUpEvent();
}

// ---- SlideEffect

bool SlideEffect::isSlideEffectDone = true;

const engine::ClassInfo& SlideEffect::StaticClass() {
  (void)kSlideFlagRegistered;
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<SlideEffect>("SlideEffect")
                                                      .Op("rotateDone", &SlideEffect::rotateDone)
                                                      .Field("angle", &SlideEffect::angle)
                                                      .Field("time", &SlideEffect::time)
                                                      .Field("speed", &SlideEffect::speed)
                                                      .Field("axis", &SlideEffect::axis)
                                                      .Field("slideOnStart", &SlideEffect::slideOnStart));
  return info;
}
void SlideEffect::Start() {
  if (slideOnStart) StartCoroutine(Slide());
}
engine::Coroutine SlideEffect::StartSlide(float a, float t, float s, const std::string& ax) {
  // The arguments go into the fields, and Slide reads those after its first wait, so a change made
  // during that half second still counts.
  angle = a;
  time = t;
  speed = s;
  axis = ax;
  return StartCoroutine(Slide());
}
engine::Sequence SlideEffect::Slide() {
  // Cleared before the wait, so the slide counts as unfinished during the pause as well.
  isSlideEffectDone = false;
  co_await engine::Wait(0.5f);
  if (axis == "x" || axis == "y" || axis == "z") {
    // The axis letter is itself the tween's key: "y" with angle 90 asks for 90 degrees on y. The
    // completion is called by name, so "rotateDone" must match the operation registered in
    // StaticClass.
    engine::Tween::RotateTo(gameObject(), engine::Tween::Hash(axis, angle, "time", time, "speed", speed, "oncomplete",
                                                              "rotateDone"));
  } else {
    engine::Debug::LogError("SlideEffect on " + gameObject().name() + ": axis \"" + axis +
                            "\" is not x, y or z; no turn");
  }
  co_await engine::Wait(time);
  // Removes this component and not its object, so a further slide needs a new SlideEffect.
  engine::GameObject::Destroy(this);
}
void SlideEffect::rotateDone() { isSlideEffectDone = true; }

// ---- BlinkEffect

const engine::ClassInfo& BlinkEffect::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<BlinkEffect>("BlinkEffect").Field("time", &BlinkEffect::time));
  return info;
}
void BlinkEffect::Start() { StartCoroutine(Loop()); }
engine::Sequence BlinkEffect::Loop() {
  // `time` is overwritten before each wait and so shows the length of the current one; a value set
  // from outside is lost here.
  time = engine::Random::Range(0.0f, 1.0f);
  co_await engine::Wait(time);
  time = engine::Random::Range(0.0f, 1.0f);
  co_await engine::Wait(time);
  // The next round is a new coroutine started as this one ends, so the rounds follow one another
  // without end while the component can run them.
  StartCoroutine(Loop());
}

}  // namespace game
