#include "scenes/garage_scene.h"

#include <string>

#include "core/audio_manager.h"
#include "menus/garage_turntable.h"
#include "menus/garagescript.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "scenes/garage_scene_hud.h"
#include "scenes/garage_scene_cameras.h"
#include "scenes/garage_scene_stats.h"
#include "scenes/offer_scenes.h"
#include "riders/rider_gestures.h"
#include "scenes/race_scene_models.h"
#include "scenes/scene_effects.h"
#include "scenes/showroom.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {
constexpr Color kBackdrop{0.1f, 0.11f, 0.14f, 1.0f};
constexpr Color kFloor{0.22f, 0.22f, 0.24f};
constexpr Color kStand{0.35f, 0.35f, 0.38f};
constexpr Color kNitro{0.2f, 0.75f, 1.0f};
constexpr Color kBlue{0.15f, 0.35f, 0.95f};
// The four bikes' paints, in bike order.
constexpr Color kPaints[4] = {{0.85f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.9f}, {0.1f, 0.75f, 0.2f}, {0.95f, 0.6f, 0.05f}};

void BuildView() {
  GameObject& view = GameObject::Create("Main Camera");
  view.SetTag("MainCamera");
  auto& camera = view.AddComponent<engine::Camera>();
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = kBackdrop;
  ApplyShowroomLook(camera);
  camera.fieldOfView = 45;
  camera.fitAspect = kShowroomFitAspect;
  view.transform().SetPosition({2.6f, 1.9f, -3.6f});
  view.transform().LookAt(Vector3{0, 0.75f, 0});

  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetRotation(engine::Quaternion::Euler({50, -30, 0}));
  auto& light = sun.AddComponent<engine::Light>();
  light.shadows = engine::LightShadows::Soft;
}

// A bike display with its "Nitro" glow behind the rear wheel, shown once that bike is selected.
GameObject& BikeDisplay(GameObject& stand, int bike) {
  GameObject& display = GameObject::Create("bike" + std::to_string(bike), &stand.transform());
  display.transform().SetLocalPosition({0, 0.12f, 0});
  BuildBikeModel(display, bike - 1, kPaints[bike - 1]);
  GameObject& nitro = GameObject::Create("Nitro", &display.transform());
  ModelPart(nitro, "FlameLeft", ModelShape::Capsule, {0.08f, 0.14f, 0.08f}, {-0.1f, 0.5f, -1.05f}, kNitro, {90, 0, 0});
  ModelPart(nitro, "FlameRight", ModelShape::Capsule, {0.08f, 0.14f, 0.08f}, {0.1f, 0.5f, -1.05f}, kNitro, {90, 0, 0});
  nitro.SetActive(false);
  display.SetActive(bike == 1);
  return display;
}

engine::AudioSource& Source(const std::string& name, const char* clip, bool loop) {
  auto& s = GameObject::Create(name).AddComponent<engine::AudioSource>();
  s.clip = engine::SoundLibrary::Get(clip);
  s.loop = loop;
  s.playOnAwake = false;
  return s;
}

// The menus' sound service; the copy the main menu made goes on and this one removes itself.
void BuildSoundService() {
  auto& service = GameObject::Create("AudioManager").AddComponent<AudioManager>();
  service.sounds.push_back({"MenuMusic", engine::SoundLibrary::Get("MenuMusic"), 1.0f, true, false, nullptr});
  service.sounds.push_back({"ClickSound", engine::SoundLibrary::Get("ClickSound"), 1.0f, false, false, nullptr});
  service.sounds.push_back({"Clicked", engine::SoundLibrary::Get("Clicked"), 1.0f, false, false, nullptr});
}
}  // namespace

void BuildGarageScene(engine::Scene&) {
  BuildView();
  BuildSoundService();

  GameObject& floor = GameObject::Create("Floor");
  ModelPart(floor, "Surface", ModelShape::Box, {14, 0.1f, 14}, {0, -0.05f, 0}, kFloor);

  GameObject& stand = GameObject::Create("Turntable");
  ModelPart(stand, "Plate", ModelShape::Cylinder, {3.4f, 0.12f, 3.4f}, {0, 0.06f, 0}, kStand);
  stand.AddComponent<GarageTurntable>();
  LightPool(floor, 3.2f);

  GameObject& controller = GameObject::Create("GarageController");
  auto& g = controller.AddComponent<garagescript>();
  g.bike1 = &BikeDisplay(stand, 1);
  g.bike2 = &BikeDisplay(stand, 2);
  g.bike3 = &BikeDisplay(stand, 3);
  g.bike4 = &BikeDisplay(stand, 4);

  // The blue rider rides with bike 2; the blue ring under the stand is set dressing.
  GameObject& rider = GameObject::Create("BluePlayer", &stand.transform());
  rider.transform().SetLocalPosition({0, 0.12f, 0});
  BuildRiderModel(rider, kBlue);
  AddRiderGestures(rider);
  rider.SetActive(false);
  g.BluePlayer = &rider;
  GameObject& ring = GameObject::Create("bluemesh", &stand.transform());
  ModelPart(ring, "Ring", ModelShape::Cylinder, {3.6f, 0.02f, 3.6f}, {0, 0.13f, 0}, kBlue);
  g.bluemesh = &ring;

  g.BGM = &Source("BGM", "MenuMusic", true);
  g.arrowsound = &Source("arrowsound", "ClickSound", false);
  g.buttonsound = &Source("buttonsound", "Clicked", false);
  g.StartEngineS = &Source("StartEngineS", "EngineLoop", false);

  BuildGarageHud(g);
  BuildGarageStats(g);
  BuildGarageCameras();
  BuildGarageOffers(g);
  AddGarageEffects(g);
}

}  // namespace game
