/*
 * Simulates particles on the CPU: Simulate ages and moves the live ones, removes the dead, then
 * emits new ones through Emit and Spawn. Three flags steer it: playing, emitting and paused, set
 * by Play, Stop and Pause and partly by Simulate when a one-shot cycle ends. Awake must seed the
 * random state before the first Spawn. Enabling registers the system with the RenderSystem, and
 * disabling clears it and removes it again.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxSpawnPerStep = 10000;  // a huge rate or a long frame must not stall the game
}  // namespace

const ClassInfo& ParticleSystem::StaticClass() {
  static const ClassInfo info =
      ClassInfo::Of<ParticleSystem>("ParticleSystem")
          .Op("Play", &ParticleSystem::PlayAll)
          .Op("Stop", &ParticleSystem::StopAll)
          .Op("Pause", &ParticleSystem::PauseAll)
          .Op("Clear", &ParticleSystem::ClearAll)
          .Op("Emit", &ParticleSystem::Emit)
          .Field("duration", &ParticleSystem::duration)
          .Field("loop", &ParticleSystem::loop)
          .Field("playOnAwake", &ParticleSystem::playOnAwake)
          .Field("startLifetime", &ParticleSystem::startLifetime)
          .Field("startSpeed", &ParticleSystem::startSpeed)
          .Field("startSize", &ParticleSystem::startSize)
          .Field("startColor", &ParticleSystem::startColor)
          .Field("gravityModifier", &ParticleSystem::gravityModifier)
          .Field("maxParticles", &ParticleSystem::maxParticles)
          .Field("simulationSpace", &ParticleSystem::simulationSpace)
          .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
          .Field("emissionRate", &ParticleSystem::emissionRate)
          .Field("shapeAngle", &ParticleSystem::shapeAngle)
          .Field("shapeRadius", &ParticleSystem::shapeRadius)
          .Property("isPlaying", [](const ParticleSystem& p) { return p.isPlaying() ? "true" : "false"; })
          .Property("particleCount", [](const ParticleSystem& p) { return std::to_string(p.particleCount()); });
  return info;
}

const ClassInfo& ParticleSystemRenderer::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<ParticleSystemRenderer>("ParticleSystemRenderer", &Renderer::StaticClass()));
  return info;
}

// This system comes first, and is skipped in the search result so that it is not handled twice.
std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
  std::vector<ParticleSystem*> out{this};
  if (!withChildren) return out;
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
    if (p != this) out.push_back(p);
  return out;
}

// A paused system only resumes, keeping its time and particles; one already playing is left alone;
// a stopped one begins a new cycle, with any particles still in flight kept.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Targets(withChildren)) {
    if (p->paused_) {
      p->paused_ = false;
      continue;
    }
    if (p->playing_) continue;
    p->playing_ = true;
    p->emitting_ = true;
    p->time_ = 0;
    p->emitAccumulator_ = 0;
  }
}

// Unless cleared, live particles fly on until they expire, since Simulate moves them whether or
// not the system plays. Pause is lifted for that reason: it would freeze them.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* p : Targets(withChildren)) {
    p->playing_ = false;
    p->paused_ = false;
    p->emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->particles_.clear();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  // An idle, empty system is not marked paused, or the next Play would merely lift the pause and
  // start nothing.
  for (ParticleSystem* p : Targets(withChildren))
    if (p->playing_ || !p->particles_.empty()) p->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Targets(withChildren)) p->particles_.clear();
}

// Works whether or not the system is playing. A negative count makes nothing, and Spawn refuses
// particles beyond maxParticles.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && i < kMaxSpawnPerStep; ++i) Spawn();
}

float ParticleSystem::Next01() {
  // xorshift32: small, fast and the same everywhere.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215 / 16777216 and
  // never reaches 1. The state must not be 0, from which these shifts never escape.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  float a = Next01() * 2.0f * kPi;
  // The square root spreads points evenly over the disc: a draw of 0.25 gives half the radius, and
  // the inner half holds a quarter of the area.
  float r = shapeRadius * std::sqrt(Next01());
  Vector3 localPos{r * std::cos(a), r * std::sin(a), 0};
  // Tilt away from the local +z axis, between 0 and shapeAngle; the second angle then turns it
  // around that axis.
  float spread = Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * kDeg2Rad * Next01();
  float az = Next01() * 2.0f * kPi;
  Vector3 dir{std::sin(spread) * std::cos(az), std::sin(spread) * std::sin(az), std::cos(spread)};
  Particle p;
  p.lifetime = std::max(1e-3f, startLifetime);
  p.size = startSize;
  p.color = startColor;
  // World particles take the emitter's placement once, at birth, and stay behind when it moves;
  // local ones are kept in its frame.
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform().TransformPoint(localPos);
    p.velocity = transform().rotation() * dir * startSpeed;
  } else {
    p.position = localPos;
    p.velocity = dir * startSpeed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0) return;
  Vector3 g{0, -kGravity * gravityModifier, 0};
  // Local velocities live in the emitter's frame, so gravity is turned into it to keep pulling
  // down in the world.
  if (simulationSpace == ParticleSimulationSpace::Local) g = Quaternion::Inverse(transform().rotation()) * g;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (playing_ && emitting_) {
    float step = dt;
    // The last step of a one-shot system emits only for the time left: duration 1, time 0.95 and
    // dt 0.1 give a step of 0.05.
    if (!loop && time_ + step > duration) step = std::max(0.0f, duration - time_);
    time_ += dt;
    if (emissionEnabled && emissionRate > 0) {
      // The fraction carries over: rate 25 at dt 0.1 gives 2.5, so 2 spawn now and 3 on the next
      // step.
      emitAccumulator_ += emissionRate * step;
      int n = static_cast<int>(emitAccumulator_);
      emitAccumulator_ -= static_cast<float>(n);
      Emit(n);
    }
    if (duration > 0 && time_ >= duration) {
      if (loop) time_ = std::fmod(time_, duration);
      else emitting_ = false;
    }
  }
  // A one-shot system has finished once its cycle is over and its last particle has died.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Awake() {
  rng_ = randomSeed ? randomSeed : static_cast<uint32_t>(gameObject().serial() * 2654435761u + 1u);
  // Replaces a zero seed, which would make Next01 return 0 forever.
  if (rng_ == 0) rng_ = 0x9e3779b9u;
}

void ParticleSystem::OnEnable() {
  RenderSystem::Instance().Add(this);
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  playing_ = paused_ = emitting_ = false;
  particles_.clear();
  // The lookup may find no RenderSystem in the current world, and then there is nothing to leave.
  if (auto* rs = World::current().FindService<RenderSystem>()) rs->Remove(this);
}

}  // namespace engine
