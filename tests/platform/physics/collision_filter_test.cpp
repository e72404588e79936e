// Pairs ignored and brought back in any order, many colliders sharing pairs: the filter
// answers as a plain set of pairs does.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "platform/physics/internal/collision_filter.h"

namespace physics_test {
namespace {

using engine::physics_internal::CollisionFilter;

TEST(CollisionFilter, IgnoredPairsAnswerAsASetOfPairsDoes) {
  CollisionFilter filter;
  std::set<std::pair<uint64_t, uint64_t>> expected;
  auto key = [](uint64_t a, uint64_t b) { return a < b ? std::pair{a, b} : std::pair{b, a}; };
  std::mt19937 rng(7);
  // Few enough ids that colliders share pairs, many enough that their slots collide.
  std::uniform_int_distribution<uint64_t> id(1, 3000);
  for (int round = 0; round < 20000; ++round) {
    const uint64_t a = id(rng), b = round % 3 == 0 ? a + 1 : id(rng);
    const bool ignore = rng() % 3 != 0;
    const bool changes = a != b && (expected.count(key(a, b)) != 0) != ignore;
    EXPECT_EQ(filter.SetPairIgnored(a, b, ignore), changes);
    if (changes && ignore) expected.insert(key(a, b));
    if (changes && !ignore) expected.erase(key(a, b));
    const uint64_t c = id(rng), d = id(rng);
    ASSERT_EQ(filter.PairIgnored(c, d), expected.count(key(c, d)) != 0) << c << " " << d;
    ASSERT_EQ(filter.PairIgnored(b, a), expected.count(key(a, b)) != 0) << a << " " << b;
  }
  EXPECT_GT(expected.size(), 1000u);
  // Undone one by one, each in the other order: nothing stays ignored.
  for (const auto& [a, b] : std::set(expected)) EXPECT_TRUE(filter.SetPairIgnored(b, a, false));
  for (uint64_t a = 1; a < 200; ++a)
    for (uint64_t b = a + 1; b < 200; ++b) ASSERT_FALSE(filter.PairIgnored(a, b));
}

}  // namespace
}  // namespace physics_test
