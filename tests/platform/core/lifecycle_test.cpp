#include <gtest/gtest.h>

#include "platform/core/class_info.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace engine;

TEST(Smoke, BuildsAScene) {
  World w;
  w.BuildScene("s", [](Scene&) { GameObject::Create("a"); });
  EXPECT_NE(GameObject::Find("a"), nullptr);
}
