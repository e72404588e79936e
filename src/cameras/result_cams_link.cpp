#include "cameras/result_cams_link.h"

#include <cmath>

#include "cameras/frame_subject.h"
#include "cameras/orbit_cameras.h"
#include "cameras/random_cams.h"
#include "platform/core/game_object.h"

namespace game {

using engine::GameObject;

const engine::ClassInfo& ResultCamsLink::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<ResultCamsLink>("ResultCamsLink").Field("cams", &ResultCamsLink::cams);
  return info;
}

void ResultCamsLink::OnEnable() {
  GameObject* bike = subject ? subject() : nullptr;
  auto* random = cams ? cams->GetComponent<RandomCams>() : nullptr;
  if (!bike || !random) return;
  // The set stands where the bike is, turned as it faces, so its cameras frame it alike on
  // every track.
  const engine::Vector3 ahead = bike->transform().forward();
  const float yaw = std::atan2(ahead.x, ahead.z) * 57.29578f;
  cams->transform().SetPositionAndRotation(bike->transform().position(), engine::Quaternion::Euler(0, yaw, 0));
  bool picked = false;
  for (engine::Transform* child : cams->transform().children()) {
    GameObject& cam = child->gameObject();
    picked = picked || cam.activeSelf();
    if (auto* orbit = cam.GetComponent<camerascript>()) orbit->car = bike;
    if (auto* orbit = cam.GetComponent<camerascript3>()) orbit->car = bike;
    if (auto* look = cam.GetComponent<camscr>()) look->bike = bike;
    if (auto* lens = cam.GetComponentInChildren<FrameSubjectAt>(true)) lens->beside = &gameObject();
  }
  cams->SetActive(true);
  // The first show picks when the set starts; later ones pick again here.
  if (picked) random->Pick();
}

void ResultCamsLink::OnDisable() {
  if (cams) cams->SetActive(false);
}

}  // namespace game
