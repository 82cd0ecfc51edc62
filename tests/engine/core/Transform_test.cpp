// World placements derived from local ones: the world matrix is translation x
// rotation x scale under the parent's, and world positions come out bit for bit
// as that product gives them (replays and the state hash compare their bits).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Compares transforms with independent references: placements with matrix products built by glm,
// and sibling order with expected strings or a plain vector. Each test builds a parent with
// children, changes them through the transform calls and compares the result. World positions
// derived from local ones are held to the exact bits, while matrix entries and positions set in
// world space get a small tolerance. Each test destroys the parents it made and closes by running
// one frame.
struct Placement {
  Vec3 position;
  Vec3 degrees;
  Vec3 scale;
};

// The rightmost factor acts first: a point is scaled, then turned, then moved. Any other order
// would put the children of a turned or scaled parent elsewhere.
Mat4 Product(const Placement& p) {
  return glm::scale(glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(EulerDegrees(p.degrees)), p.scale);
}

// Compares memory because == treats 0.0 and -0.0 as equal, although their bits differ.
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

using TransformTest = WorldTest;

TEST_F(TransformTest, WorldPlacementIsTheProductOfTheLocalOnes) {
  // Every case serves both as parent and as child, 36 pairs in all. Negative zeros, mirrored
  // scales and half turns are included because a shortcut in the arithmetic would most easily
  // change a sign or a last bit there.
  const Placement cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
      {{-0.0f, -0.0f, -0.0f}, {0.0f, 180.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
      {{-16.0f, 0.55f, 30.0f}, {0.0f, 237.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
      {{0.4f, -0.44f, -7.0f}, {0.0f, 90.0f, 0.0f}, {2.0f, 0.5f, 1.0f}},
      {{3.0f, 1.2f, -0.0f}, {30.0f, 45.0f, -60.0f}, {-1.0f, 1.0f, 3.0f}},
      {{-0.0f, 5.0f, 1e-7f}, {180.0f, 0.0f, 180.0f}, {1.0f, -2.0f, 0.25f}},
  };
  for (const Placement& parentCase : cases) {
    for (const Placement& childCase : cases) {
      SceneObject& parent = World().CreateObject("Parent");
      SceneObject& child = World().CreateObject("Child", &parent.transform);
      parent.transform.SetLocalPlacement(parentCase.position, EulerDegrees(parentCase.degrees), parentCase.scale);
      child.transform.SetLocalPlacement(childCase.position, EulerDegrees(childCase.degrees), childCase.scale);
      const Mat4 expected = Product(parentCase) * Product(childCase);
      // Column 3 of the matrix holds the translation, which is the world position.
      EXPECT_TRUE(SameBits(parent.transform.Position(), Vec3(Product(parentCase)[3])));
      EXPECT_TRUE(SameBits(child.transform.Position(), Vec3(expected[3])));
      // The parent can place a local point without a child transform, and must reach the same
      // bits.
      EXPECT_TRUE(SameBits(parent.transform.PositionOfChild(childCase.position), child.transform.Position()));
      const Mat4& world = child.transform.LocalToWorld();
      for (int c = 0; c < 4; ++c) {
        // EXPECT_FLOAT_EQ allows a few units in the last place, so the full matrix is held less
        // strictly than the position.
        for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(world[c][r], expected[c][r]) << c << "," << r;
      }
      World().Destroy(parent);
    }
  }
  World().Frame(1.0 / 60);
}

TEST_F(TransformTest, AWorldPositionSetUnderAParentIsWhereItStands) {
  const Placement parents[] = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
      {{-0.0f, 3.0f, 41.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
      {{2.5f, -1.0f, 7.0f}, {0.0f, 90.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
      {{1.0f, 2.0f, 3.0f}, {10.0f, 20.0f, 30.0f}, {2.0f, 2.0f, 0.5f}},
  };
  const Vec3 targets[] = {{0.0f, 0.0f, 0.0f}, {-9.0f, 0.55f, 40.0f}, {0.4f, -0.44f, -0.0f}, {1e-6f, 100.0f, -3.0f}};
  for (const Placement& p : parents) {
    SceneObject& parent = World().CreateObject("Parent");
    parent.transform.SetLocalPlacement(p.position, EulerDegrees(p.degrees), p.scale);
    SceneObject& child = World().CreateObject("Child", &parent.transform);
    for (const Vec3 target : targets) {
      child.transform.SetPosition(target);
      // The 1 in the fourth component makes the target a point, so that the inverse also undoes
      // the parent's translation.
      const Vec3 expected = Vec3(glm::inverse(Product(p)) * Vec4(target, 1.0f));
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(child.transform.Position()[k], target[k], 1e-4f);
        EXPECT_NEAR(child.transform.LocalPosition()[k], expected[k], 1e-4f);
        // Without a turn or a scale the local position is the inverse's to the last bit.
        if (p.degrees == Vec3(0.0f) && p.scale == Vec3(1.0f)) {
          // Here the inverse comes down to a subtraction: under a parent at (0, 3, 41), the target
          // (-9, 0.55, 40) becomes about (-9, -2.45, -1).
          EXPECT_EQ(child.transform.LocalPosition()[k], expected[k]);
        }
      }
    }
    World().Destroy(parent);
  }
  World().Frame(1.0 / 60);
}

TEST_F(TransformTest, ASiblingMovedToAnIndexShiftsThoseBetween) {
  struct Move {
    int child;
    int index;
    const char* order;
  };
  // The index is the child's place after the move. Moving d to 1 gives "adbc", with b and c
  // shifted back by one. Both -1 and 99 lie outside the range and send the child to the end.
  const Move moves[] = {{0, -1, "bcda"}, {1, 0, "bacd"}, {3, 1, "adbc"}, {2, 2, "abcd"},
                        {1, 99, "acdb"}, {0, 3, "bcda"}, {3, 0, "dabc"}, {2, 1, "acbd"}};
  for (const Move& m : moves) {
    SceneObject& parent = World().CreateObject("Parent");
    SceneObject* children[4];
    for (int k = 0; k < 4; ++k) children[k] = &World().CreateObject(std::string(1, char('a' + k)), &parent.transform);
    children[m.child]->transform.SetSiblingIndex(m.index);
    std::string order;
    for (const Transform* t : parent.transform.Children()) order += t->Object().name;
    EXPECT_EQ(order, m.order) << "child " << m.child << " to " << m.index;
    World().Destroy(parent);
  }
  World().Frame(1.0 / 60);
}

// A pool sends its children to the end over and over, mostly from the front, while
// others join, leave and move: the order always matches a plain list's.
TEST_F(TransformTest, SiblingsSentToTheEndOverAndOverKeepTheirOrder) {
  SceneObject& parent = World().CreateObject("Parent");
  SceneObject& elsewhere = World().CreateObject("Elsewhere");
  std::vector<SceneObject*> model;
  for (int k = 0; k < 24; ++k) model.push_back(&World().CreateObject(std::to_string(k), &parent.transform));
  // A fixed seed makes each run take the same steps, so a failing step number can be reached
  // again.
  std::uint32_t state = 12345;
  const auto next = [&](std::uint32_t n) {
    // The low bits of such a generator repeat after short cycles, so they are shifted away before
    // the remainder is taken. The unsigned product wraps by definition.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  for (int step = 0; step < 3000; ++step) {
    // Of 20 draws, 0 to 13 send one of the first three children to the end and 14 and 15 send any
    // child there. 16 moves one to a random index, 17 hands one to the other parent, and the rest
    // add a child. The model starts at 24 and gives one away only above 8, so picking among the
    // first three always finds a child.
    const std::uint32_t what = next(20);
    const std::size_t pick = what < 14 ? next(3) : next(static_cast<std::uint32_t>(model.size()));
    SceneObject* o = model[pick];
    if (what < 16) {  // to the end, mostly one near the front
      o->transform.SetAsLastSibling();
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(pick));
      model.push_back(o);
    } else if (what == 16) {  // to somewhere else
      // Drawn before the erase, so it is at most size - 1. After the erase that is still a valid
      // place to insert, namely the end.
      const std::size_t to = next(static_cast<std::uint32_t>(model.size()));
      o->transform.SetSiblingIndex(static_cast<int>(to));
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(pick));
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), o);
    } else if (what == 17 && model.size() > 8) {  // away to another parent
      o->transform.SetParent(&elsewhere.transform);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(pick));
    } else {  // a new child
      model.push_back(&World().CreateObject(std::to_string(100 + step), &parent.transform));
    }
    // Comparing after every step, with ASSERT, stops at the first step where the order departs
    // from the model.
    ASSERT_EQ(parent.transform.ChildCount(), static_cast<int>(model.size())) << "step " << step;
    for (std::size_t k = 0; k < model.size(); ++k) {
      ASSERT_EQ(&parent.transform.Child(static_cast<int>(k)).Object(), model[k]) << "step " << step << " index " << k;
    }
    // Checks the opposite lookup, from child to index, which must stay right at both ends after
    // the children in between have shifted.
    ASSERT_EQ(model.front()->transform.SiblingIndex(), 0);
    ASSERT_EQ(model.back()->transform.SiblingIndex(), static_cast<int>(model.size()) - 1);
  }
  World().Destroy(parent);
  World().Destroy(elsewhere);
  World().Frame(1.0 / 60);
}

}  // namespace
