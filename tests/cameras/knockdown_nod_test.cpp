// The nod on a camera that something else aims every frame: a fall starts one nod (down 5
// degrees, up to -4.956, level again), staying down starts no other, the next fall nods again;
// and the nod rides on the follow's aim without piling up when nothing aims the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cameras/knockdown_nod.h"
#include "riders/riders_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Aims its camera at a fixed point every frame, as the follow camera does.
class Aim : public engine::Component {
  ENGINE_COMPONENT(Aim)
 public:
  bool on = true;
  void LateUpdate() override {
    if (on) transform().LookAt({0, 0, 10});
  }
};
const engine::ClassInfo& Aim::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<Aim>("Aim");
  return info;
}

class KnockdownNodTest : public RidersTest {
 protected:
  void SetUp() override {
    Build([&] {
      GameObject& pivot = GameObject::Create("CameraNod");
      nod = &pivot.AddComponent<KnockdownNod>();
      nod->down = [this] { return down; };
      camera = &GameObject::Create("Camera");
      camera->transform().SetPosition({0, 3, 0});
      aim = &camera->AddComponent<Aim>();
      camera->AddComponent<FollowNod>().pivot = &pivot;
    });
  }
  // Degrees the camera looks below its aim.
  float Below() const {
    const Vector3 want = (Vector3{0, 0, 10} - camera->transform().position()).normalized();
    const Vector3 f = camera->transform().forward();
    return (std::asin(std::clamp(want.y, -1.0f, 1.0f)) - std::asin(std::clamp(f.y, -1.0f, 1.0f))) * 57.29578f;
  }
  struct Swing {
    float lowest = 1e9f, highest = -1e9f, last = 0;
  };
  Swing Watch(double seconds) {
    Swing s;
    const double end = sceneTime() + seconds;
    while (sceneTime() < end) {
      Frames(1);
      s.lowest = std::min(s.lowest, Below());
      s.highest = std::max(s.highest, Below());
      s.last = Below();
    }
    return s;
  }

  KnockdownNod* nod = nullptr;
  GameObject* camera = nullptr;
  Aim* aim = nullptr;
  bool down = false;
};

TEST_F(KnockdownNodTest, EachFallNodsTheCameraOnceAndItComesBackLevel) {
  EXPECT_NEAR(Watch(0.5).highest, 0.0f, 0.01f) << "no nod while the rider rides";
  for (int fall = 1; fall <= 2; ++fall) {
    down = true;
    const float settleBy = 3 * 0.2f + KnockdownNod::kHold + 0.05f;
    Swing swing = Watch(0.3);
    EXPECT_NEAR(swing.highest, 5.0f, 0.1f) << "fall " << fall << ": down 5 degrees";
    swing = Watch(0.15);
    EXPECT_NEAR(swing.lowest, -4.956f, 0.1f) << "fall " << fall << ": then up, to q - 5 with q = sin 2.5 degrees";
    swing = Watch(settleBy - 0.45);
    EXPECT_NEAR(swing.last, 0.0f, 0.01f) << "fall " << fall << ": level again";
    swing = Watch(2.0);  // still down: no second nod
    EXPECT_NEAR(swing.highest, 0.0f, 0.01f);
    EXPECT_NEAR(swing.lowest, 0.0f, 0.01f);
    EXPECT_EQ(nod->nods, fall);
    down = false;
    Watch(0.5);
  }
}

TEST_F(KnockdownNodTest, WithNothingAimingTheCameraTheNodDoesNotPileUp) {
  aim->on = false;
  camera->transform().LookAt({0, 0, 10});
  down = true;
  const Swing swing = Watch(1.2);
  EXPECT_NEAR(swing.highest, 5.0f, 0.1f);
  EXPECT_NEAR(swing.lowest, -4.956f, 0.1f);
  EXPECT_NEAR(swing.last, 0.0f, 0.01f);
}

}  // namespace
}  // namespace game::testing
