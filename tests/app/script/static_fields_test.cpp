/*
 * Checks a registry that reaches static variables by a "Class.field" name, converting values to
 * and from text. Registration happens once during static initialisation, and both tests end with
 * ResetAll because they share the same variables.
 */
#include <gtest/gtest.h>

#include "platform/core/static_fields.h"

using engine::StaticFieldRegistry;

namespace {
// None of the starting values is false or zero, so a reset that merely cleared them would be
// noticed.
struct Garage {
  static inline bool fromMenu = true;
  static inline int returns = 4;
  static inline float speed = 0.5f;
};
const bool kRegistered = StaticFieldRegistry::Register("Garage.fromMenu", &Garage::fromMenu) &&
                         StaticFieldRegistry::Register("Garage.returns", &Garage::returns) &&
                         StaticFieldRegistry::Register("Garage.speed", &Garage::speed);
}  // namespace

TEST(StaticFieldRegistry, SetsAndReadsByNameAndResetsToTheValuesAtRegistration) {
  ASSERT_TRUE(kRegistered);
  const auto* f = StaticFieldRegistry::Find("Garage.returns");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->set("9"));
  EXPECT_EQ(Garage::returns, 9);
  EXPECT_FALSE(f->set("nine"));  // a bad text changes nothing
  EXPECT_EQ(Garage::returns, 9);
  EXPECT_TRUE(StaticFieldRegistry::Find("Garage.fromMenu")->set("false"));
  EXPECT_EQ(StaticFieldRegistry::Find("Garage.fromMenu")->get(), "false");
  // Written directly, past the registry, and the reset must still undo it.
  Garage::speed = 3;

  StaticFieldRegistry::ResetAll();
  EXPECT_EQ(Garage::returns, 4);
  EXPECT_TRUE(Garage::fromMenu);
  EXPECT_FLOAT_EQ(Garage::speed, 0.5f);
}

TEST(StaticFieldRegistry, RefusesTakenAndMalformedNames) {
  int other = 1;
  EXPECT_FALSE(StaticFieldRegistry::Register("Garage.returns", &other));
  // A name needs exactly one dot, text on both sides and no blank.
  for (const char* bad : {"returns", ".returns", "Garage.", "a.b.c", "Garage .x", ""})
    EXPECT_FALSE(StaticFieldRegistry::Register(bad, &other)) << bad;
  EXPECT_EQ(StaticFieldRegistry::Find("returns"), nullptr);
  // Had the refused call replaced the entry, this would write to the local variable instead.
  StaticFieldRegistry::Find("Garage.returns")->set("5");
  StaticFieldRegistry::ResetAll();
  EXPECT_EQ(Garage::returns, 4);  // the first registration is the one kept
}
