/*
 * Checks the quality levels with their shadow modes, and that render and quality settings last no
 * longer than their World. A level brings its own shadows, which can then be overridden until a
 * level is applied again. Each test starts from a new World, which gives level 2 of six.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_settings.h"

using namespace engine;

TEST(QualitySettings, EachLevelBringsItsShadows) {
  World w;
  EXPECT_EQ(QualitySettings::names().size(), 6u);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  struct Case {
    int level;
    ShadowQuality shadows;
  };
  for (Case c : {Case{0, ShadowQuality::Disable}, Case{1, ShadowQuality::Disable}, Case{2, ShadowQuality::HardOnly},
                 Case{5, ShadowQuality::All}}) {
    QualitySettings::SetQualityLevel(c.level);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(QualitySettings::shadows(), c.shadows) << "level " << c.level;
  }
  // The first-run choice: a level, then shadows off on top of it.
  QualitySettings::SetQualityLevel(5);
  // Overrides the shadows alone; the level number stays at 5.
  QualitySettings::SetShadows(ShadowQuality::Disable);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
  // Applying the level again restores its own settings.
  QualitySettings::SetQualityLevel(5);
  // Setting the level already in force is not skipped as a non-change, or the override would
  // survive.
  EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
}

TEST(QualitySettings, RefusesLevelsThatDoNotExist) {
  World w;
  // Drops earlier messages so that the count below covers just the two refusals.
  LogSink::Instance().Clear();
  // Six levels run from 0 to 5, so 6 is the first past the end.
  QualitySettings::SetQualityLevel(6);
  QualitySettings::SetQualityLevel(-1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(LogSink::Instance().Count("quality level"), 2u);
  EXPECT_FALSE(QualitySettings::SetLevels({}));
  ASSERT_TRUE(QualitySettings::SetLevels({{"Only", ShadowQuality::All}}));
  // Level 2 does not exist in a list of one, so the current level moves to 0.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST(RenderSettings, BelongToTheWorld) {
  {
    World w;
    RenderSettings::SetSkybox(Material::Create("Skybox"));
    RenderSettings::SetFog(true);
    QualitySettings::SetQualityLevel(0);
    EXPECT_TRUE(RenderSettings::skybox());
  }
  // Made after the first World has ended, so what was set there must not show here.
  World fresh;
  EXPECT_FALSE(RenderSettings::skybox());
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}
