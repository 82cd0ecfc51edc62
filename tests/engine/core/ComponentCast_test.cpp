// Finding components by kind: by their own class, a base class or a second
// base, among many kinds, asked again and again (the answers are remembered).
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

struct Sized {
  virtual ~Sized() = default;
  int size = 3;
};
struct Shape : Component {};
struct Box : Shape {};
// The second base sits past the Component part of the object: a cast moves the pointer.
struct SizedBox : Box, Sized {};
template <int N>
struct Kind : Component {};

using ComponentCastTest = WorldTest;

template <int... N>
void AddKinds(SceneObject& o, std::integer_sequence<int, N...>) {
  (o.AddComponent<Kind<N>>(), ...);
}
template <int... N>
bool FindsEachKind(SceneObject& o, std::integer_sequence<int, N...>) {
  return ((o.GetComponent<Kind<N>>() != nullptr) && ...);
}

TEST_F(ComponentCastTest, FindsByClassBaseAndSecondBaseEveryTime) {
  SceneObject& plain = World().CreateObject("Plain");
  Box& box = plain.AddComponent<Box>();
  SceneObject& sized = World().CreateObject("Sized");
  SizedBox& sizedBox = sized.AddComponent<SizedBox>();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(plain.GetComponent<Shape>(), &box);
    EXPECT_EQ(plain.GetComponent<Sized>(), nullptr);
    EXPECT_EQ(plain.GetComponent<SizedBox>(), nullptr);
    EXPECT_EQ(sized.GetComponent<Shape>(), &sizedBox);
    Sized* second = sized.GetComponent<Sized>();
    ASSERT_EQ(second, static_cast<Sized*>(&sizedBox));
    EXPECT_EQ(second->size, 3);
    EXPECT_EQ(sized.GetComponent<Kind<0>>(), nullptr);
  }
}

TEST_F(ComponentCastTest, ManyKindsAreEachFoundOnTheirObject) {
  constexpr auto kinds = std::make_integer_sequence<int, 80>{};
  SceneObject& o = World().CreateObject("Many");
  AddKinds(o, kinds);
  SceneObject& other = World().CreateObject("Other");
  other.AddComponent<Box>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(FindsEachKind(o, kinds));
    EXPECT_EQ(o.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(other.GetComponent<Kind<79>>(), nullptr);
    std::vector<Component*> all;
    o.GetComponents(all);
    EXPECT_EQ(all.size(), 80u);
  }
}

}  // namespace
