#pragma once
// A particle emitter with a small simulation of its live particles (positions the drawer
// shows). Emission follows game time; each system has its own random stream, so particles
// never disturb the game's seeded random source.
#include <cstdint>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/render/renderer.h"

namespace engine {

struct Particle {
  Vector3 position;   // world space, or local to the system with ParticleSimulationSpace::Local
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  // Main settings.
  float duration = 5.0f;          // one emission cycle, seconds
  bool loop = true;
  bool playOnAwake = true;        // plays whenever the object becomes active
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::white();
  float gravityModifier = 0.0f;   // times 9.81 down
  int maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  // Emission: particles per second while playing; shape: a cone along the object's forward.
  bool emissionEnabled = true;
  float emissionRate = 10.0f;
  float shapeAngle = 25.0f;       // degrees from the axis
  float shapeRadius = 1.0f;       // radius of the emitting disc
  uint32_t randomSeed = 0;        // 0: from the object's creation order

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  // Not playing and no particle left.
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }  // into the current cycle
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by dt seconds of game time (the render service calls it every frame).
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The table's operations take no arguments: these act on the whole hierarchy.
  void PlayAll() { Play(); }
  void StopAll() { Stop(); }
  void PauseAll() { Pause(); }
  void ClearAll() { Clear(); }
  void Spawn();
  float Next01();
  std::vector<ParticleSystem*> Targets(bool withChildren);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float emitAccumulator_ = 0;
  uint32_t rng_ = 0;
};

// Draws a particle system's particles; the sorting order orders them among other particles and
// transparent things.
class ParticleSystemRenderer : public Renderer {
  ENGINE_COMPONENT(ParticleSystemRenderer)
};

}  // namespace engine
