/*
 * Runs particle emitters through a World's frames and checks when they emit, when they count as
 * stopped and what clears them. Emitters are made inside BuildScene, then driven by Play, Stop,
 * SetActive or the time scale while RunFrames advances the clock at 60 frames a second. Particle
 * counts therefore follow from rate, lifetime and frames run.
 */
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"

using namespace engine;

namespace {
// The fields are set after AddComponent, yet playOnAwake still takes effect for emitters made
// inside BuildScene, which the tests rely on.
ParticleSystem& MakeEmitter(const char* name, bool playOnAwake, float rate = 10, float lifetime = 1) {
  GameObject& o = GameObject::Create(name);
  auto& p = o.AddComponent<ParticleSystem>();
  p.playOnAwake = playOnAwake;
  p.emissionRate = rate;
  p.startLifetime = lifetime;
  return p;
}
}  // namespace

TEST(ParticleSystem, PlayEmitsStopLetsTheLastParticlesDie) {
  World w;
  ParticleSystem* p = nullptr;
  w.BuildScene("s", [&](Scene&) { p = &MakeEmitter("Exhaust", false, 60, 0.5f); });
  w.RunFrames(10);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0);

  p->Play();
  EXPECT_TRUE(p->isPlaying());
  w.RunFrames(30);  // half a second at 60 a second
  // The lifetime is also half a second, so hardly a particle has died yet: 60 * 0.5 = 30, give or
  // take one at the edges.
  EXPECT_NEAR(p->particleCount(), 30, 1);
  p->Play();  // playing already: nothing restarts
  EXPECT_TRUE(p->isEmitting());

  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isStopped());  // its particles still fly
  int left = p->particleCount();
  w.RunFrames(1);
  EXPECT_LE(p->particleCount(), left);
  // With the frame above that makes 32, just past the 30 frames the youngest particle can live.
  w.RunFrames(31);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_TRUE(p->isStopped());

  p->Play();
  p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(p->isStopped());
}

TEST(ParticleSystem, PlayOnAwakeOneShotAndDeactivation) {
  World w;
  ParticleSystem *burst = nullptr, *looping = nullptr, *child = nullptr;
  w.BuildScene("s", [&](Scene&) {
    // Emission ends at 0.1 s and the last particle dies by about 0.3 s, or 18 frames: some are
    // left after 12 frames and none after 42.
    burst = &MakeEmitter("Burst", true, 100, 0.2f);
    burst->loop = false;
    burst->duration = 0.1f;
    looping = &MakeEmitter("Smoke", false);
    GameObject& c = GameObject::Create("Sparks", &looping->transform());
    child = &c.AddComponent<ParticleSystem>();
    // Only the parent's Play can start it, which is what the check on the child proves.
    child->playOnAwake = false;
  });
  EXPECT_TRUE(burst->isPlaying());
  w.RunFrames(12);  // 0.2 s: the cycle is over, some particles remain
  EXPECT_FALSE(burst->isEmitting());
  w.RunFrames(30);
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_EQ(burst->particleCount(), 0);

  looping->Play();  // children play with it
  EXPECT_TRUE(child->isPlaying());
  w.RunFrames(20);
  EXPECT_GT(looping->particleCount(), 0);
  // Deactivating clears the particles at once, with no frame run in between.
  looping->gameObject().SetActive(false);
  EXPECT_FALSE(looping->isPlaying());
  EXPECT_EQ(looping->particleCount(), 0);
  EXPECT_TRUE(RenderSystem::Instance().CollectParticles().empty());
}

TEST(ParticleSystem, FollowsGameTimeAndLeavesTheGameRandomSourceAlone) {
  World w;
  ParticleSystem* p = nullptr;
  w.BuildScene("s", [&](Scene&) { p = &MakeEmitter("Nos", true, 60, 5); });
  Random::InitState(7);
  // Notes the first draw after seed 7; seeding again rewinds the source, so a particle drawing
  // from it would change the final value.
  int expected = Random::Range(0, 1000000);
  Random::InitState(7);
  Time::timeScale = 0;
  w.RunFrames(10);
  EXPECT_EQ(p->particleCount(), 0);
  Time::timeScale = 1;
  w.RunFrames(10);
  EXPECT_GT(p->particleCount(), 0);
  EXPECT_EQ(Random::Range(0, 1000000), expected);
}
