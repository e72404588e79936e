// The race comes to life: a random sky (with rain on the wet ones), a banner swaying over
// the finish line with a blinking sign, the blinking wrong-way warning, pop-in texts on the
// start and result screens, and each track its own roadside dressing, so the seven tracks
// look different: police with lights and sirens, fires and a timing laser, a windmill and
// circling birds, searchlights and fireworks, a parked sedan and a billboard, a deer that
// dashes off and a stunt plane, marshals and a balloon. Props have no colliders: nothing
// here touches the racing.
#include <functional>
#include <string>

#include "effects/followers.h"
#include "effects/menu_motion.h"
#include "effects/pop_ins.h"
#include "effects/scene_setups.h"
#include "effects/timed_toggles.h"
#include "effects/tween_loops.h"
#include "effects/tween_motions.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_factory.h"
#include "platform/vehicles/vehicle_controller.h"
#include "race/play.h"
#include "race/play_levels.h"
#include "scenes/race_scene_models.h"
#include "scenes/race_scene_parts.h"
#include "scenes/scene_effects.h"
#include "scenes/sky_library.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace ui = engine::ui;

namespace {

constexpr Color kRed{0.9f, 0.1f, 0.1f};
constexpr Color kBlue{0.1f, 0.3f, 0.95f};
constexpr Color kWhite{0.95f, 0.95f, 0.95f};
constexpr Color kDark{0.15f, 0.15f, 0.17f};
constexpr Color kWood{0.45f, 0.3f, 0.15f};
constexpr Color kFire{1.0f, 0.45f, 0.05f};
constexpr Color kGold{1.0f, 0.8f, 0.1f, 1.0f};
constexpr Color kSkin{0.85f, 0.65f, 0.5f};
constexpr Color kVest{1.0f, 0.55f, 0.0f};

GameObject& Prop(const std::string& name, Transform& parent, const Vector3& localPosition, float yaw = 0) {
  GameObject& o = GameObject::Create(name, &parent);
  o.transform().SetLocalPosition(localPosition);
  o.transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
  return o;
}

engine::ParticleSystem& Emitter(GameObject& o, const Color& colour, float speed, float size, float rate) {
  auto& ps = o.AddComponent<engine::ParticleSystem>();
  ps.startColor = colour;
  ps.startSpeed = speed;
  ps.startSize = size;
  ps.emissionRate = rate;
  ps.startLifetime = 1.2f;
  o.AddComponent<engine::ParticleSystemRenderer>();
  return ps;
}

// Sources are not placed in space here, so the sirens stay quiet under the engines.
engine::AudioSource& Siren(GameObject& o, bool loop) {
  auto& s = o.AddComponent<engine::AudioSource>();
  s.clip = engine::SoundLibrary::Get("SirenLoop");
  s.loop = loop;
  s.playOnAwake = false;
  s.volume = 0.2f;
  return s;
}

// ---- the dressing families, each under a spot beside a track's finish

void PoliceCar(Transform& spot) {
  GameObject& car = Prop("PoliceCar", spot, {0, 0, 0}, 90);
  ModelPart(car, "Body", ModelShape::Box, {1.8f, 0.8f, 4.2f}, {0, 0.7f, 0}, kWhite);
  ModelPart(car, "Cabin", ModelShape::Box, {1.6f, 0.6f, 2.0f}, {0, 1.4f, -0.2f}, kDark);
  GameObject& bar = Prop("LightBar", car.transform(), {0, 1.8f, -0.2f});
  GameObject& red = Prop("RedLight", bar.transform(), {-0.4f, 0, 0});
  ModelPart(red, "Lamp", ModelShape::Box, {0.6f, 0.2f, 0.3f}, {0, 0, 0}, kRed);
  GameObject& blue = Prop("BlueLight", bar.transform(), {0.4f, 0, 0});
  ModelPart(blue, "Lamp", ModelShape::Box, {0.6f, 0.2f, 0.3f}, {0, 0, 0}, kBlue);
  blue.SetActive(false);
  bar.AddComponent<PoliceLight>();
  // The wail loops until the cycle stops it; the second tone is a single call.
  Siren(car, true);
  Siren(Prop("Siren2", car.transform(), {0, 1.0f, 1.5f}), false);
  car.AddComponent<SirenPlay>();

  // A roadworks beacon beside it: two lamps taking turns.
  GameObject& beacon = Prop("Beacon", spot, {4, 0, -3});
  ModelPart(beacon, "Post", ModelShape::Cylinder, {0.15f, 1.4f, 0.15f}, {0, 0.7f, 0}, kDark);
  GameObject& lamps = Prop("Lamps", beacon.transform(), {0, 1.5f, 0});
  ModelPart(lamps, "Amber", ModelShape::Sphere, {0.35f, 0.35f, 0.35f}, {0, 0, 0}, kVest);
  ModelPart(lamps, "White", ModelShape::Sphere, {0.35f, 0.35f, 0.35f}, {0, 0.4f, 0}, kWhite);
  lamps.AddComponent<LightOnOff>();
}

void Fires(Transform& spot) {
  for (int i = 0; i < 3; ++i) {
    GameObject& barrel = Prop(RaceNumbered("Barrel", static_cast<size_t>(i + 1)), spot, {0, 0, -4.0f + 4.0f * static_cast<float>(i)});
    ModelPart(barrel, "Drum", ModelShape::Cylinder, {0.8f, 1.1f, 0.8f}, {0, 0.55f, 0}, kDark);
    GameObject& fire = Prop("Fire", barrel.transform(), {0, 1.15f, 0});
    fire.transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    Emitter(fire, kFire, 2.5f, 0.5f, 40).shapeRadius = 0.3f;
    fire.AddComponent<FireOnOff>();
  }
  // The timing laser across the verge: stretches out and back.
  GameObject& laser = Prop("TimingLaser", spot, {-2, 1.0f, 0}, 90);
  GameObject& beam = Prop("Beam", laser.transform(), {0, 0, 0});
  ModelPart(beam, "Ray", ModelShape::Box, {1, 0.05f, 0.05f}, {0.5f, 0, 0}, kRed);
  beam.transform().SetLocalScale({0, 1, 1});
  beam.AddComponent<LaserMove>();
}

void WindmillAndBirds(Transform& spot) {
  GameObject& mill = Prop("Windmill", spot, {0, 0, 0});
  ModelPart(mill, "Tower", ModelShape::Cylinder, {1.2f, 10, 1.2f}, {0, 5, 0}, kWhite);
  GameObject& rotor = Prop("Rotor", mill.transform(), {0, 10, -0.8f});
  ModelPart(rotor, "BladeA", ModelShape::Box, {0.4f, 7, 0.1f}, {0, 0, 0}, kWhite);
  ModelPart(rotor, "BladeB", ModelShape::Box, {7, 0.4f, 0.1f}, {0, 0, 0}, kWhite);
  rotor.AddComponent<Rotation>();
  // A small wind turbine beside it on the same breeze.
  GameObject& small = Prop("Turbine", spot, {5, 4, 2});
  ModelPart(small, "Blade", ModelShape::Box, {3, 0.25f, 0.05f}, {0, 0, 0}, kWhite);
  small.AddComponent<FanRotate>().RotateAxis = Axis::Z;

  // Birds circling the mill; on the ray-ignoring layer so no wheel ray ever meets one.
  for (int i = 0; i < 3; ++i) {
    GameObject& bird = Prop(RaceNumbered("Bird", static_cast<size_t>(i + 1)), spot, {8.0f + 3.0f * static_cast<float>(i), 14, 0});
    ModelPart(bird, "Wings", ModelShape::Box, {1.2f, 0.08f, 0.3f}, {0, 0, 0}, kDark);
    if (i == 1) {
      auto& b = bird.AddComponent<Look_AtEffect>();
      b.mainTarget = &rotor.transform();
      b.rightSpeed = 4;
    } else {
      bird.AddComponent<Look_At>().mainTarget = &rotor.transform();
    }
    bird.AddComponent<AssignLayer>().layer = 2;
  }
}

void SearchlightsAndFireworks(Transform& spot) {
  for (int i = 0; i < 2; ++i) {
    GameObject& light = Prop(RaceNumbered("Searchlight", static_cast<size_t>(i + 1)), spot, {0, 0, -3.0f + 6.0f * static_cast<float>(i)});
    ModelPart(light, "Base", ModelShape::Box, {0.8f, 0.6f, 0.8f}, {0, 0.3f, 0}, kDark);
    GameObject& head = Prop("Head", light.transform(), {0, 0.9f, 0});
    ModelPart(head, "Lamp", ModelShape::Cylinder, {0.5f, 0.6f, 0.5f}, {0, 0, 0.2f}, kWhite, {90, 0, 0});
    ModelPart(head, "Beam", ModelShape::Box, {0.3f, 0.3f, 12}, {0, 0, 6.5f}, {1, 1, 0.8f, 0.35f});
    head.AddComponent<PairRotate>();
  }
  GameObject& rocket = Prop("Fireworks", spot, {3, 0.5f, 0});
  rocket.transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
  auto& burst = Emitter(rocket, kGold, 14, 0.4f, 80);
  burst.loop = false;
  burst.duration = 0.4f;
  burst.playOnAwake = false;
  burst.gravityModifier = 0.6f;
  rocket.AddComponent<PlayNos>();
}

// A billboard whose poster is one of five prints, picked when the race starts.
void Billboard(Transform& spot) {
  GameObject& board = Prop("Billboard", spot, {-4, 0, 0}, 90);
  ModelPart(board, "Legs", ModelShape::Box, {4, 3, 0.2f}, {0, 1.5f, 0.1f}, kWood);
  GameObject& poster = Prop("Poster", board.transform(), {0, 4.2f, 0});
  poster.transform().SetLocalScale({6, 3, 0.1f});
  auto material = engine::Material::Create("Standard", Color::white());
  engine::AddMeshRenderer(poster, engine::Mesh::Box({1, 1, 1}), material);
  auto& pick = poster.AddComponent<AssignRandTex>();
  pick.mat = material;
  const Color prints[5][2] = {{kRed, kWhite}, {kBlue, kGold}, {{0.1f, 0.6f, 0.2f}, kWhite}, {kDark, kVest}, {kGold, kRed}};
  for (const auto& p : prints) pick.tex.push_back(engine::Texture2D::Checker(64, 32, 8, p[0], p[1]));
}

void ParkedSedan(Transform& spot) {
  GameObject& car = Prop("Model_Sedan", spot, {4, 0, 0}, 90);
  ModelPart(car, "Body", ModelShape::Box, {1.8f, 0.7f, 4.4f}, {0, 0.65f, 0}, {0.6f, 0.1f, 0.1f});
  ModelPart(car, "Cabin", ModelShape::Box, {1.6f, 0.55f, 2.2f}, {0, 1.25f, -0.3f}, kDark);
  car.AddComponent<engine::VehicleController>();
  for (int i = 0; i < 4; ++i) {
    const Vector3 at{i % 2 ? 0.95f : -0.95f, 0.35f, i < 2 ? 1.4f : -1.4f};
    GameObject& tyre = Prop(RaceNumbered("Tyre", static_cast<size_t>(i + 1)), car.transform(), at);
    ModelPart(tyre, "Rubber", ModelShape::Cylinder, {0.7f, 0.25f, 0.7f}, {0, 0, 0}, kDark, {0, 0, 90});
    tyre.AddComponent<TyreRotate>();
  }
  Billboard(spot);
}

void DeerAndPlane(Transform& spot) {
  // A deer startled by the start: it dashes off across the field and is gone after 8 s.
  GameObject& deer = Prop("Deer", spot, {6, 0, 0}, 90);
  ModelPart(deer, "Body", ModelShape::Capsule, {0.5f, 0.6f, 0.5f}, {0, 1.0f, 0}, kWood, {90, 0, 0});
  ModelPart(deer, "Head", ModelShape::Sphere, {0.3f, 0.3f, 0.35f}, {0, 1.4f, 0.6f}, kWood);
  deer.AddComponent<Runner>();
  deer.AddComponent<FalseThis>();

  // A stunt plane high above that loops twice and flies on level.
  GameObject& plane = Prop("StuntPlane", spot, {0, 30, 0});
  ModelPart(plane, "Fuselage", ModelShape::Capsule, {0.8f, 2.5f, 0.8f}, {0, 0, 0}, kRed, {90, 0, 0});
  ModelPart(plane, "Wing", ModelShape::Box, {7, 0.1f, 1.2f}, {0, 0, 0.3f}, kWhite);
  plane.AddComponent<LoopRotate>();
}

void MarshalsAndBalloon(Transform& spot) {
  // Two marshals walk out along the verge when the race starts, one each way.
  const struct {
    const char* name;
    float z;
  } walkers[2] = {{"Marshal1", -2}, {"Marshal2", 2}};
  for (int i = 0; i < 2; ++i) {
    GameObject& m = Prop(walkers[i].name, spot, {1.5f * static_cast<float>(i), 0, walkers[i].z});
    ModelPart(m, "Body", ModelShape::Capsule, {0.45f, 0.9f, 0.45f}, {0, 0.9f, 0}, kVest);
    ModelPart(m, "Head", ModelShape::Sphere, {0.28f, 0.28f, 0.28f}, {0, 1.95f, 0}, kSkin);
    if (i == 0) {
      auto& walk = m.AddComponent<InjuredMove>();
      walk.speed = 1.2f;
      walk.multiplier = 2;
    } else {
      m.AddComponent<InjuredMove2>().speed = 1.2f;
    }
  }
  // A balloon drifting slowly toward the far hill.
  GameObject& hill = Prop("BalloonGoal", spot, {0, 25, 600});
  GameObject& balloon = Prop("Balloon", spot, {-10, 25, 0});
  ModelPart(balloon, "Envelope", ModelShape::Sphere, {5, 6, 5}, {0, 3, 0}, {0.9f, 0.2f, 0.5f});
  ModelPart(balloon, "Basket", ModelShape::Box, {1, 0.8f, 1}, {0, -0.6f, 0}, kWood);
  auto& drift = balloon.AddComponent<Look_AtForward>();
  drift.mainTarget = &hill.transform();
  drift.speed = 1.5f;
  // Flags along the verge, tagged as set dressing for anyone who looks for them.
  for (int i = 0; i < 3; ++i) {
    GameObject& flag = Prop(RaceNumbered("Flag", static_cast<size_t>(i + 1)), spot, {2, 0, -6.0f + 6.0f * static_cast<float>(i)});
    ModelPart(flag, "Pole", ModelShape::Cylinder, {0.1f, 4, 0.1f}, {0, 2, 0}, kWhite);
    ModelPart(flag, "Cloth", ModelShape::Box, {1.2f, 0.8f, 0.05f}, {0.6f, 3.5f, 0}, kBlue);
    flag.AddComponent<AssignTag>().tag = "Untagged";
  }
}

// Track number 1..7 to its dressing.
const std::function<void(Transform&)> kTrackDressing[7] = {PoliceCar,  Fires,           WindmillAndBirds,
                                                           SearchlightsAndFireworks, ParkedSedan, DeerAndPlane,
                                                           MarshalsAndBalloon};

// Beside the road ahead of the start grid of the first level that rides the track, where the
// riders see it as the race starts and again each lap.
void DressTracks(const RaceSceneParts& parts) {
  for (int t = 1; t <= 7; ++t) {
    GameObject* track = parts.track.track(RaceNumbered("track", static_cast<size_t>(t)));
    if (!track) continue;  // left out by the build options
    for (int level = 0; level < kLevelCount; ++level) {
      const LevelPlacement* row = PlacementOf(level);
      if (!row || row->track != t || row->playerStart < 0 ||
          row->playerStart >= static_cast<int>(parts.track.playerStarts.size()))
        continue;
      const Transform& start = parts.track.playerStarts[static_cast<size_t>(row->playerStart)]->transform();
      const Quaternion heading = YawRotation(YawRadians(start.eulerAngles().y));
      GameObject& spot = GameObject::Create("Roadside", &track->transform());
      spot.transform().SetPosition(start.position() + heading * Vector3(13, 0, 45));
      spot.transform().SetRotation(heading);
      spot.transform().SetLocalScale({1.5f, 1.5f, 1.5f});  // seen from the road at speed
      kTrackDressing[t - 1](spot.transform());
      break;
    }
  }
}

void Sky(const RaceSceneParts& parts) {
  GameObject& sky = GameObject::Create("SkyBox");
  auto& pick = sky.AddComponent<RandSkybox>();
  pick.skyBoxes = SkyMaterials();
  if (!parts.mainCamera) return;
  GameObject& rain = Prop("Rain", parts.mainCamera->transform(), {0, 10, 8});
  rain.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
  auto& drops = Emitter(rain, {0.75f, 0.8f, 0.9f, 0.55f}, 14, 0.06f, 400);
  drops.shapeRadius = 14;
  drops.shapeAngle = 2;
  drops.startLifetime = 1.0f;
  drops.gravityModifier = 1;
  rain.SetActive(false);
  pick.rain = &rain;
}

// A banner on a drone line above the finish gate, swaying from side to side, its sign blinking.
void FinishBanner(play& p) {
  if (!p.finishPoint) return;
  GameObject& anchor = Prop("SwayAnchor", p.finishPoint->transform(), {0, 9.5f, 0});
  GameObject& banner = Prop("SwayBanner", anchor.transform(), {0, 0, 0});
  ModelPart(banner, "Cloth", ModelShape::Box, {6, 1.4f, 0.08f}, {0, 0, 0}, kDark);
  banner.AddComponent<FinishMove>();
  GameObject& sign = Prop("FinishSign", banner.transform(), {0, 0.35f, -0.1f}, 180);
  auto& text = sign.AddComponent<engine::TextMesh>();
  text.text = "FINISH";
  text.anchor = engine::TextAnchor::MiddleCenter;
  text.alignment = engine::TextMesh::Alignment::Center;
  text.characterSize = 0.5f;
  sign.AddComponent<BlinkIt>();
}

void Interface(play& p, const RaceSceneParts& parts) {
  using scene_effects::Target;
  if (parts.wrongWayText) parts.wrongWayText->AddComponent<BlinkWrong>();
  // The goal's caption pops in on its bar, bar and text together (a bar showing empty for the
  // text's delay read as a glitch).
  if (p.StartBG) {
    p.StartBG->transform().SetLocalScale(Vector3::zero());
    p.StartBG->AddComponent<UIText>();
  }
  if (parts.canvas) {
    engine::Text& ready = ui::CreateLabel("GetReady", *parts.canvas, "GET READY!", {0, 245}, {500, 56}, 44, kGold);
    ready.gameObject().transform().SetLocalScale(Vector3::zero());
    ready.gameObject().AddComponent<ScaleIt>();
  }
  if (p.LevelCompleted) {
    engine::Text& congrats =
        ui::CreateLabel("Congrats", p.LevelCompleted->transform(), "WELL RIDDEN!", {0, 150}, {600, 50}, 44, kGold);
    congrats.gameObject().transform().SetLocalScale(Vector3::zero());
    congrats.gameObject().AddComponent<ShowCongrats>();
  }
  for (const char* title : {"LevelCompleted/Title", "LevelFailPanel/Title"}) {
    if (GameObject* t = Target(title)) {
      t->transform().SetLocalScale(Vector3::zero());
      t->AddComponent<UIText>();
    }
  }
  if (GameObject* t = Target("GameCompleted/Title")) {
    t->transform().SetLocalScale(Vector3::zero());
    t->AddComponent<PositionEffect>();
  }
}

}  // namespace

void AddRaceEffects(RaceSceneParts& parts) {
  if (!parts.controller) return;
  play& p = *parts.controller;
  Sky(parts);
  FinishBanner(p);
  Interface(p, parts);
  DressTracks(parts);
}

}  // namespace game
