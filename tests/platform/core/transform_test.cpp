/*
 * Checks the transform hierarchy: active flags, world placement composed from local values,
 * reparenting, child lookup and the movement helpers. Expected values are mostly small cases
 * worked by hand, with a yaw of 90 degrees turning +z to +x and +x to -z. The staleness test
 * instead recomputes the placement from the local values after each change and compares the two.
 * Results are compared through a tolerance, since rotations go through floating-point quaternions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "recorder.h"

namespace engine {
namespace {

using testing_support::CoreTest;

// Compares component by component, so two Euler triples for the same rotation, such as 0 and 360,
// count as different. Angle checks pass a wider tolerance because they are in degrees. Each
// failure prints both vectors whole.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << a.ToString() << " vs " << b.ToString();
  EXPECT_NEAR(a.y, b.y, eps) << a.ToString() << " vs " << b.ToString();
  EXPECT_NEAR(a.z, b.z, eps) << a.ToString() << " vs " << b.ToString();
}

class TransformTest : public CoreTest {
 protected:
  World world;
};

TEST_F(TransformTest, ActiveSelfAndActiveInHierarchy) {
  world.BuildScene("s", [](Scene&) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a.transform());
    GameObject::Create("c", &b.transform());
  });
  // The three are looked up while still active, so nothing here depends on finding an inactive
  // object by name.
  GameObject* a = GameObject::Find("a");
  GameObject* b = GameObject::Find("b");
  GameObject* c = GameObject::Find("c");
  ASSERT_TRUE(a && b && c);

  a->SetActive(false);
  // An object's own flag is separate from the state it gets from its ancestors: b keeps its flag
  // while a switches the branch off.
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());

  // Changes nothing visible yet, as a already holds c off, but the flag is remembered and keeps c
  // off once a returns.
  c->SetActive(false);
  a->SetActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy()) << "its own flag still holds it off";

  // Moving under an inactive parent makes an object inactive in the hierarchy, and back.
  GameObject& off = GameObject::Create("off");
  off.SetActive(false);
  b->transform().SetParent(&off.transform());
  EXPECT_FALSE(b->activeInHierarchy());
  b->transform().SetParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
}

TEST_F(TransformTest, WorldPlacementComposesParentPositionRotationAndScale) {
  GameObject& parent = GameObject::Create("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = GameObject::Create("c", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});  // one unit along the parent's forward (= +x)

  // Scale applies first, then rotation, then the parent's position: (0,0,1) doubles to (0,0,2),
  // turns to (2,0,0) and lands at (12,0,0).
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  ExpectNear(child.transform().forward(), Vector3::right());
  ExpectNear(child.transform().right(), Vector3::back());
  ExpectNear(child.transform().up(), Vector3::up());

  child.transform().SetPosition({10, 4, 0});
  // The inverse path: the world offset from the parent is (0,4,0), which the yaw leaves alone and
  // the scale of 2 halves.
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
  child.transform().SetRotation(Quaternion::identity());
  // Cancelling the parent's yaw of 90 needs a local yaw of -90, which reads back as 270.
  ExpectNear(child.transform().localEulerAngles(), {0, 270, 0}, 1e-2f);
  ExpectNear(child.transform().InverseTransformPoint(child.transform().TransformPoint({1, 2, 3})),
             {1, 2, 3});
}

TEST_F(TransformTest, WorldPlacementReadBeforeAChangeAboveIsNeverStale) {
  // grandparent > parent > child, with the child's world placement read before each change.
  GameObject& gp = GameObject::Create("gp");
  GameObject& p = GameObject::Create("p", &gp.transform());
  GameObject& c = GameObject::Create("c", &p.transform());
  GameObject& other = GameObject::Create("other");
  other.transform().SetPosition({0, 0, 50});
  other.transform().SetEulerAngles({90, 0, 0});
  p.transform().SetLocalPosition({1, 2, 3});
  c.transform().SetLocalPosition({0, 0, 1});
  // The steps run in order on the same objects and build on each other. The new parent can only
  // affect the child between the step that attaches to it and the one that comes back, so those
  // three must stay in sequence.
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"grandparent moves", [&] { gp.transform().SetPosition({5, 0, 0}); }},
      {"grandparent local move", [&] { gp.transform().SetLocalPosition({-5, 1, 0}); }},
      {"grandparent turns", [&] { gp.transform().SetEulerAngles({0, 90, 0}); }},
      {"grandparent local turn", [&] { gp.transform().SetLocalRotation(Quaternion::Euler({0, 0, 30})); }},
      {"grandparent local euler", [&] { gp.transform().SetLocalEulerAngles({10, 20, 30}); }},
      {"grandparent scales", [&] { gp.transform().SetLocalScale({2, 3, 4}); }},
      {"parent rotates in self space", [&] { p.transform().Rotate({0, 45, 0}, Space::Self); }},
      {"parent rotates about an axis", [&] { p.transform().Rotate(Vector3::right(), 30, Space::Self); }},
      {"parent translates", [&] { p.transform().Translate({0, 1, 0}); }},
      {"parent rotates around a point", [&] { p.transform().RotateAround({0, 0, 0}, Vector3::up(), 60); }},
      {"parent looks at a point", [&] { p.transform().LookAt({9, 9, 9}); }},
      {"parent moves to another parent, keeping its locals", [&] { p.transform().SetParent(&other.transform(), false); }},
      {"the new parent moves", [&] { other.transform().SetPosition({3, 3, 3}); }},
      {"parent comes back, keeping its world placement", [&] { p.transform().SetParent(&gp.transform(), true); }},
      {"parent leaves every parent", [&] { p.transform().SetParent(nullptr, false); }},
  };
  for (const auto& step : changes) {
    (void)c.transform().position();  // the placement is read (and kept) before the change
    // Taken after the read, so that only the change applied next can make the stamp look newer.
    const uint64_t before = c.transform().worldChangeStamp();
    step.apply();
    // What watches the child's world stamp sees the change above it, with the placement
    // worked out again or not.
    EXPECT_TRUE(c.transform().ChangedSince(before)) << step.change;
    // The stamp must rise strictly before the placement is read again; a watcher that compares
    // stamps would otherwise miss the change. Against its own latest stamp the child counts as
    // unchanged.
    EXPECT_GT(c.transform().worldChangeStamp(), before) << step.change;
    EXPECT_FALSE(c.transform().ChangedSince(c.transform().worldChangeStamp())) << step.change;
    // Composed afresh from the local values, root first, by hand.
    std::vector<const Transform*> chain;
    // Walks up from the child but inserts at the front, so the root ends up first.
    for (const Transform* t = &c.transform(); t; t = t->parent()) chain.insert(chain.begin(), t);
    Vector3 pos;
    Quaternion rot = Quaternion::identity();
    Vector3 scale = Vector3::one();
    for (const Transform* t : chain) {
      // Uses the rotation and scale gathered from the ancestors only. Updating either one first
      // would apply a link's own turn or scale to its own offset.
      pos = pos + rot * Vector3::Scale(scale, t->localPosition());
      // Normalised at each link so that rounding in the products does not build up into a non-unit
      // rotation.
      rot = (rot * t->localRotation()).normalized();
      // Scales multiply per axis with rotation ignored, and lossyScale is expected to follow the
      // same rule.
      scale = Vector3::Scale(scale, t->localScale());
    }
    SCOPED_TRACE(step.change);
    ExpectNear(c.transform().position(), pos);
    ExpectNear(c.transform().lossyScale(), scale);
    ExpectNear(c.transform().forward(), rot * Vector3::forward());
    ExpectNear(c.transform().up(), rot * Vector3::up());
  }
  // A change elsewhere leaves it alone.
  const uint64_t settled = c.transform().worldChangeStamp();
  // By now the parent has left every parent, so this object is no longer above the child.
  other.transform().SetPosition({7, 7, 7});
  EXPECT_EQ(c.transform().worldChangeStamp(), settled);
  EXPECT_FALSE(c.transform().ChangedSince(settled));
  // Told from the stamps alone while no placement below the change is kept.
  p.transform().SetLocalPosition({4, 4, 4});
  // Read straight after the move, so this is the stamp of that move. The child's placement has not
  // been read since, and the comparison is strict: changed since moved - 1, not since moved
  // itself.
  const uint64_t moved = Transform::latestChangeStamp();
  EXPECT_TRUE(c.transform().ChangedSince(moved - 1));
  EXPECT_FALSE(c.transform().ChangedSince(moved));
}

// The object destroyed is the child, while its parent stays. Without the parent's offset of 10,
// the world position falls back from 11 to the local 1.
TEST_F(TransformTest, ChildOfADestroyedParentStandsAtItsLocalPlacement) {
  GameObject& p = GameObject::Create("p");
  p.transform().SetPosition({10, 0, 0});
  GameObject& c = GameObject::Create("c", &p.transform());
  c.transform().SetLocalPosition({1, 0, 0});
  ExpectNear(c.transform().position(), {11, 0, 0});
  // Taken out of the hierarchy as it goes, so its transform is a root again.
  GameObject::DestroyImmediate(&c);
  EXPECT_EQ(c.transform().parent(), nullptr);
  ExpectNear(c.transform().position(), {1, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
  GameObject& parent = GameObject::Create("p");
  parent.transform().SetPosition({5, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 1, 1});

  GameObject& keep = GameObject::Create("keep");
  keep.transform().SetPosition({1, 2, 3});
  keep.transform().SetEulerAngles({0, 30, 0});
  // Keeping the world placement means new local values: the position becomes (-1.5, 2, -4), the
  // yaw -60 and the scale (0.5, 1, 1), which compose with the parent to what the object had
  // before.
  keep.transform().SetParent(&parent.transform(), true);
  ExpectNear(keep.transform().position(), {1, 2, 3});
  ExpectNear(keep.transform().eulerAngles(), {0, 30, 0}, 1e-2f);
  ExpectNear(keep.transform().lossyScale(), {1, 1, 1});
  EXPECT_EQ(keep.transform().parent(), &parent.transform());

  GameObject& local = GameObject::Create("local");
  local.transform().SetPosition({1, 0, 0});
  // With false, the local values stay as they are and the world placement jumps to wherever the
  // new parent puts them.
  local.transform().SetParent(&parent.transform(), false);
  ExpectNear(local.transform().localPosition(), {1, 0, 0});
  ExpectNear(local.transform().position(), {5, 0, -2});  // local x=1, scaled by 2, turned by yaw 90

  // Leaving the parent with worldPositionStays keeps the world placement too.
  keep.transform().SetParent(nullptr);
  ExpectNear(keep.transform().position(), {1, 2, 3});
  ExpectNear(keep.transform().localScale(), {1, 1, 1});
}

TEST_F(TransformTest, SetParentRefusesLoops) {
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b", &a.transform());
  // Both calls would put a below itself, once through its child b and once directly. They must
  // leave the hierarchy as it was, because any walk up the parents, such as the one to the root,
  // would never end in a loop.
  a.transform().SetParent(&b.transform());
  a.transform().SetParent(&a.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
  EXPECT_EQ(&b.transform().root(), &a.transform());
}

TEST_F(TransformTest, FindChildByNameAndPathIncludingInactive) {
  world.BuildScene("s", [](Scene&) {
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& panel = GameObject::Create("PausePanel", &canvas.transform());
    GameObject::Create("Resume", &panel.transform());
    panel.SetActive(false);
  });
  Transform& canvas = GameObject::Find("Canvas")->transform();
  Transform* panel = canvas.Find("PausePanel");
  ASSERT_NE(panel, nullptr) << "inactive children are found";
  Transform* resume = canvas.Find("PausePanel/Resume");
  ASSERT_NE(resume, nullptr);
  // A slash steps down one level per name, and the inactive panel does not block the way to its
  // child.
  EXPECT_EQ(resume->parent(), panel);
  EXPECT_EQ(&resume->root(), &canvas);
  EXPECT_EQ(canvas.Find("Resume"), nullptr) << "only direct children by bare name";
  EXPECT_EQ(canvas.Find("PausePanel/Missing"), nullptr);
  // An empty name, like a missing path or an index past the last child, gives null and not the
  // transform itself.
  EXPECT_EQ(canvas.Find(""), nullptr);
  EXPECT_EQ(canvas.GetChild(0), panel);
  EXPECT_EQ(canvas.GetChild(1), nullptr);
}

TEST_F(TransformTest, RotateAndTranslateInSelfAndWorldSpace) {
  GameObject& o = GameObject::Create("o");
  Transform& t = o.transform();
  t.SetEulerAngles({0, 90, 0});  // facing +x

  // With no space given, Translate works along the object's own axes.
  t.Translate({0, 0, 1});  // along its own forward
  ExpectNear(t.position(), {1, 0, 0});
  t.Translate({0, 0, 1}, Space::World);
  ExpectNear(t.position(), {1, 0, 1});

  // Pitch 90 in its own space tips its forward down; about the world x axis it leaves a
  // forward of +x alone and tips its up toward +z instead.
  t.Rotate({90, 0, 0}, Space::Self);
  ExpectNear(t.forward(), Vector3::down());
  // Restores the starting yaw so that the world-space turn is measured from the same pose as the
  // self-space one.
  t.SetEulerAngles({0, 90, 0});
  t.Rotate({90, 0, 0}, Space::World);
  ExpectNear(t.forward(), Vector3::right());
  ExpectNear(t.up(), Vector3::forward());

  t.SetRotation(Quaternion::identity());
  t.Rotate(Vector3::up(), 90, Space::Self);
  ExpectNear(t.forward(), Vector3::right());
}

TEST_F(TransformTest, SelfSpaceOperationsUnderARotatedParent) {
  GameObject& parent = GameObject::Create("p");
  parent.transform().SetEulerAngles({0, 90, 0});
  GameObject& child = GameObject::Create("c", &parent.transform());
  child.transform().Translate({0, 0, 2});
  ExpectNear(child.transform().position(), {2, 0, 0});
  // A world-space move has to be turned back through the parent's rotation before it is stored
  // locally; otherwise this step would go along +x again.
  child.transform().Translate({0, 0, 2}, Space::World);
  ExpectNear(child.transform().position(), {2, 0, 2});
  child.transform().Rotate({0, 90, 0}, Space::World);
  // The child faces +x through its parent, and a further yaw of 90 about the world's up axis takes
  // that to -z.
  ExpectNear(child.transform().forward(), Vector3::back());
}

TEST_F(TransformTest, RotateAroundAndLookAt) {
  GameObject& o = GameObject::Create("o");
  Transform& t = o.transform();
  t.SetPosition({1, 0, 0});
  t.RotateAround({0, 0, 0}, Vector3::up(), 90);  // +x turns toward -z under a positive yaw
  ExpectNear(t.position(), {0, 0, -1});
  // The object turns by the same angle as it orbits, so its own yaw is 90 as well.
  ExpectNear(t.eulerAngles(), {0, 90, 0}, 1e-2f);

  // Directions are measured from (0,0,-1), where the orbit left the object: this point lies along
  // +z, and the next one along +x.
  t.LookAt(Vector3{0, 0, 5});
  ExpectNear(t.forward(), Vector3::forward());
  t.LookAt(Vector3{3, 0, -1});
  ExpectNear(t.forward(), Vector3::right());
  ExpectNear(t.up(), Vector3::up());

  GameObject& target = GameObject::Create("target");
  target.transform().SetPosition({0, 5, -1});
  t.LookAt(target.transform());
  // The target is straight overhead, parallel to the usual up direction, so the roll is left open
  // and only forward is checked.
  ExpectNear(t.forward(), Vector3::up());

  const Quaternion before = t.rotation();
  t.LookAt(t.position());  // no direction: rotation unchanged
  // Compared exactly, because a zero direction must leave the rotation untouched and not merely
  // close.
  EXPECT_EQ(t.rotation(), before);
}

}  // namespace
}  // namespace engine
