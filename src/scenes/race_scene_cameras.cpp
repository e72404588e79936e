// The race camera and the three intro cameras around the level's start grid.
#include <algorithm>

#include "cameras/frame_subject.h"
#include "cameras/knockdown_nod.h"
#include "cameras/orbit_cameras.h"
#include "cameras/random_cams.h"
#include "cameras/result_cams_link.h"
#include "core/game_manager.h"
#include "platform/render/camera.h"
#include "platform/vehicles/bike_camera.h"
#include "platform/vehicles/rider_animation.h"
#include "race/play.h"
#include "race/play_levels.h"
#include "scenes/race_scene_parts.h"
#include "scenes/track_assets.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

engine::Camera& WorldCamera(GameObject& o, float depth) {
  auto& cam = o.AddComponent<engine::Camera>();
  cam.depth = depth;
  cam.fieldOfView = 60;
  // Held upright, a phone would see a slot of road with the bike filling it: the view widens
  // (to what a 3:4 screen sees) so the road ahead and the rivals beside stay in sight.
  cam.fitAspect = 0.75f;
  cam.farClipPlane = 2500;
  cam.cullingMask &= ~(1 << kMapIconLayer);
  return cam;
}

// The player's start point of the level this scene is about to race.
TrackPose GridOf(int level) {
  TrackPose pose;
  const LevelPlacement* row = PlacementOf(std::clamp(level, 0, kLastLevel));
  auto set = TrackAssets();
  if (row && set && static_cast<size_t>(row->playerStart) < set->world.playerStarts.size())
    pose = set->world.playerStarts[static_cast<size_t>(row->playerStart)];
  return pose;
}

// The camera nods when the player's rider goes down, kicked off or crashed.
void NodOnKnockdowns(GameObject& camera) {
  GameObject& pivot = GameObject::Create("CameraNod");
  auto& nod = pivot.AddComponent<KnockdownNod>();
  // The rider is looked up once per bike (the race picks the player's at its start).
  nod.down = [bike = static_cast<GameObject*>(nullptr), rider = static_cast<engine::RiderAnimation*>(nullptr)]() mutable {
    GameObject* now = play::playScript ? play::playScript->myBike : nullptr;
    if (now != bike) {
      bike = now;
      rider = bike ? bike->GetComponentInChildren<engine::RiderAnimation>(true) : nullptr;
    }
    return rider && rider->fallen();
  };
  camera.AddComponent<FollowNod>().pivot = &pivot;
}

}  // namespace

void BuildRaceCameras(RaceSceneParts& parts) {
  GameObject& main = GameObject::Create("Main Camera");
  main.SetTag("MainCamera");
  WorldCamera(main, 0);
  // It follows the bike the controller picks when the scene wakes.
  main.AddComponent<engine::BikeCamera>().defaultTarget = [] {
    return play::playScript ? play::playScript->myBike : nullptr;
  };
  NodOnKnockdowns(main);  // after the follow, which aims the camera afresh each frame
  parts.mainCamera = &main;
  parts.controller->m_camera = &main;

  // The intro looks at the grid from ahead, from the side and from behind.
  TrackPose grid = GridOf(GameManager::currentLevel);
  Vector3 ahead = YawForward(grid.yaw), right = YawRight(grid.yaw);
  Vector3 target = grid.position + Vector3{0, 1.0f, 0};
  const Vector3 offsets[3] = {ahead * 14.0f + Vector3{0, 3.0f, 0} - right * 3.0f,
                              right * 9.0f + Vector3{0, 2.0f, 0} + ahead * 2.0f,
                              ahead * -10.0f + Vector3{0, 4.5f, 0}};
  GameObject& intro = GameObject::Create("StartCam");
  for (size_t i = 0; i < 3; ++i) {
    GameObject& cam = GameObject::Create(RaceNumbered("IntroCam ", i), &intro.transform());
    cam.transform().SetPosition(grid.position + offsets[i]);
    cam.transform().LookAt(target);
    WorldCamera(cam, 1);
    cam.SetActive(i == 0);
  }
  parts.introCameras = &intro;
}

}  // namespace game

namespace game {

// Behind the result panels' shade, one of three views of the player's bike: a still camera
// keeping it in sight, or one circling it either way round. Drawn over the race camera.
void BuildResultCameras(RaceSceneParts& parts) {
  GameObject& cams = GameObject::Create("ResultCams");
  cams.SetActive(false);
  const Vector3 from[3] = {{4.8f, 2.2f, 6.4f}, {-5.9f, 3.0f, -4.8f}, {6.4f, 2.0f, -3.6f}};
  const char* names[3] = {"StillCam", "OrbitCam", "OrbitCam3"};
  for (int i = 0; i < 3; ++i) {
    GameObject& cam = GameObject::Create(names[i], &cams.transform());
    cam.SetActive(false);  // the pick shows one
    cam.transform().SetLocalPosition(from[i]);
    cam.transform().SetLocalRotation(engine::Quaternion::LookRotation(Vector3{0, 0.9f, 0} - from[i]));
    // The lens frames the bike beside the panel's buttons and the ad, not behind them.
    GameObject& lens = GameObject::Create("Lens", &cam.transform());
    engine::Camera& view = WorldCamera(lens, 3);
    view.fieldOfView = 50;
    view.fitAspect = 16.0f / 9.0f;  // as wide a view on a phone held upright
    lens.AddComponent<FrameSubjectAt>();
    if (i == 0) cam.AddComponent<camscr>();
    if (i == 1) cam.AddComponent<camerascript>();
    if (i == 2) cam.AddComponent<camerascript3>();
  }
  cams.AddComponent<RandomCams>();
  play& p = *parts.controller;
  for (GameObject* panel : {p.LevelCompleted, p.LevelFailPanel, p.GameCompleted}) {
    if (!panel) continue;
    auto& link = panel->AddComponent<ResultCamsLink>();
    link.cams = &cams;
    link.subject = [] { return play::playScript ? play::playScript->myBike : nullptr; };
  }
}

}  // namespace game
