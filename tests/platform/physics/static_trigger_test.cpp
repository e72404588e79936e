// A body resting among the track's static triggers keeps what it found near it from step to
// step: triggers switched off, destroyed, added or moved beside it must still be heard.
#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ChangesToStaticTriggersBesideARestingBodyAreHeard) {
  Recorder* log = nullptr;
  BoxCollider* a = nullptr;
  GameObject* b = nullptr;
  Build([&] {
    GameObject& bike = Object("Bike", {0, 0, 0});
    Box(bike);
    Body(bike, false).isKinematic = true;
    log = &bike.AddComponent<Recorder>();
    a = &Box(Object("A", {0, 0, 0}), {4, 4, 4}, true);
    b = &Object("B", {0.5f, 0, 0});
    Box(*b, {4, 4, 4}, true);
    // Far-off triggers, so the ones near the body are a short list of many.
    for (int i = 0; i < 40; ++i) Box(Object("Far", {30.0f + 3 * static_cast<float>(i), 0, 0}), Vector3::one(), true);
  });
  // Enters and exits over two steps, then the stays of one more step.
  auto heard = [&] {
    log->events.clear();
    Steps(2);
    std::vector<std::string> out;
    for (const auto& e : log->events)
      if (e.rfind("stay", 0) != 0) out.push_back(e);
    log->events.clear();
    Steps(1);
    out.push_back("|");
    for (const auto& e : log->events) out.push_back(e);
    return out;
  };
  EXPECT_EQ(heard(), (std::vector<std::string>{"enter A", "enter B", "|", "stay A", "stay B"}));
  const struct {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> heard;
  } changes[] = {
      {"switched off", [&] { a->SetEnabled(false); }, {"exit A", "|", "stay B"}},
      {"switched on", [&] { a->SetEnabled(true); }, {"enter A", "|", "stay A", "stay B"}},
      {"destroyed", [&] { GameObject::Destroy(b); }, {"exit B", "|", "stay A"}},
      {"added", [&] { Box(Object("C", {0, 0.5f, 0}), {3, 3, 3}, true); }, {"enter C", "|", "stay A", "stay C"}},
      {"moved away", [&] { a->transform().SetPosition({-20, 0, 0}); }, {"exit A", "|", "stay C"}},
      {"moved back", [&] { a->transform().SetPosition({0, 0, 0}); }, {"enter A", "|", "stay A", "stay C"}},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_EQ(heard(), c.heard) << c.what;
  }
}

}  // namespace
}  // namespace physics_test
