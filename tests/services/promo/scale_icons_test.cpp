/*
 * Builds one orthographic camera and one icon by hand, then checks the scale and position that
 * ScaleIcons gives the icon on enabling, and that a camera change has no effect until it is
 * enabled again.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "services/promo/scale_icons.h"

TEST(ScaleIcons, FitsTheIconToTheCameraEachTimeItIsEnabled) {
  engine::World world;
  engine::Camera* camera = nullptr;
  engine::GameObject* icon = nullptr;
  world.BuildScene("s", [&](engine::Scene&) {
    engine::GameObject& view = engine::GameObject::Create("Main Camera");
    view.SetTag("MainCamera");
    view.transform().SetPosition({3, 0, -10});
    camera = &view.AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 2;
    icon = &engine::GameObject::Create("Icon");
    icon->transform().SetPosition({0, 1.5f, 4});
    icon->AddComponent<game::ScaleIcons>();
  });
  world.Frame();
  auto check = [&](float size) {
    const engine::Vector3 s = icon->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, 180 * size);
    EXPECT_FLOAT_EQ(s.y, 180 * size);
    EXPECT_FLOAT_EQ(s.z, 1);
    const engine::Vector3 p = icon->transform().position();
    // Half the view's width is size times aspect, measured from the camera's x of 3.
    EXPECT_NEAR(p.x, 3 - size * camera->aspect(), 1e-4);  // the screen's left edge
    EXPECT_FLOAT_EQ(p.y, 1.5f);
    EXPECT_FLOAT_EQ(p.z, 4);
  };
  check(2);
  camera->orthographicSize = 3;
  world.Frame();
  // Still 180 * 2; the new size of 3 would give 540.
  EXPECT_FLOAT_EQ(icon->transform().localScale().x, 360);  // only when enabled
  icon->SetActive(false);
  icon->SetActive(true);
  check(3);
}
