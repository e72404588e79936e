/*
 * Builds three alternative views of the bike stand under one parent, all aimed at one shared
 * centre point. The second and third also get an orbit script that holds that point as its target,
 * while the first keeps the pose set here.
 */
#include "scenes/garage_scene_cameras.h"

#include "cameras/orbit_cameras.h"
#include "cameras/random_cams.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

void BuildGarageCameras() {
  // What the orbits circle: the middle of the bike on the stand.
  GameObject& centre = GameObject::Create("StandCentre");
  centre.transform().SetPosition({0, 0.75f, 0});
  GameObject& cams = GameObject::Create("GarageCams");
  const Vector3 from[3] = {{2.6f, 1.9f, -3.6f}, {0, 1.6f, -4.4f}, {-3.2f, 1.7f, -3.0f}};
  for (int i = 0; i < 3; ++i) {
    GameObject& cam = GameObject::Create(i == 0 ? "StillCam" : i == 1 ? "OrbitCam" : "OrbitCam3", &cams.transform());
    cam.transform().SetPosition(from[i]);
    // Aimed only after it is placed, since the direction depends on both positions.
    cam.transform().LookAt(centre.transform().position());
    auto& lens = cam.AddComponent<engine::Camera>();
    lens.depth = 1;  // drawn over the main camera, under the interface
    // Clears depth but not colour, so the main camera's picture stays behind.
    lens.clearFlags = engine::CameraClearFlags::Depth;
    lens.fieldOfView = 45;
    lens.fitAspect = kShowroomFitAspect;
    if (i == 1) cam.AddComponent<camerascript>().car = &centre;
    if (i == 2) cam.AddComponent<camerascript3>().car = &centre;
  }
  cams.AddComponent<RandomCams>();
}

}  // namespace game
