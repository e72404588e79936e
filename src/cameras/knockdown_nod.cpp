#include "cameras/knockdown_nod.h"

#include "cameras/camera_shake.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace game {

const engine::ClassInfo& KnockdownNod::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<KnockdownNod>("KnockdownNod")
                                            .Op("Nod", &KnockdownNod::Nod)
                                            .Op("Settle", &KnockdownNod::Settle)
                                            .Field("nods", &KnockdownNod::nods);
  return info;
}

void KnockdownNod::Update() {
  const bool isDown = down && down();
  if (isDown && !wasDown_) Nod();
  wasDown_ = isDown;
}

void KnockdownNod::Nod() {
  // The nod's angles are read from the pivot's rotation as it starts: a level pivot gives the
  // same nod every time.
  CancelInvoke("Settle");
  if (auto* old = gameObject().GetComponent<CameraShake>()) engine::GameObject::Destroy(old);
  transform().SetLocalRotation(engine::Quaternion::identity());
  gameObject().AddComponent<CameraShake>();
  ++nods;
  // The shake starts with the next frame and takes two tweens; a short hold at its end.
  Invoke("Settle", 2 * CameraShake::kSeconds + kHold);
}

// The nod ends tipped the other way; the view comes back level over the same time.
void KnockdownNod::Settle() {
  engine::Tween::RotateTo(gameObject(), engine::Tween::Hash("x", 0.0f, "time", CameraShake::kSeconds, "delay", 0.0f,
                                                            "easetype", "linear", "islocal", false));
}

const engine::ClassInfo& FollowNod::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<FollowNod>("FollowNod").Field("pivot", &FollowNod::pivot);
  return info;
}

void FollowNod::LateUpdate() {
  if (!pivot) return;
  const engine::Quaternion now = transform().rotation();
  const bool untouched = composedOnce_ && now.x == composed_.x && now.y == composed_.y && now.z == composed_.z &&
                         now.w == composed_.w;
  if (!untouched) aim_ = now;
  transform().SetRotation(aim_ * pivot->transform().localRotation());
  composed_ = transform().rotation();
  composedOnce_ = true;
}

}  // namespace game
