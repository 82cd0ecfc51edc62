// The animator: parameters by hash, the pose step late in the frame, playback speed.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::WorldTest;

namespace {

// Runs animators in a test world frame by frame and checks what reaches the pose callback.
// Parameters are stored under a hash of their name, so either form finds the same value. In each
// frame the components' LateUpdate goes first and the pose after it, with a time step made from
// the frame time, the time scale and the animator's speed.
class AnimatorTest : public WorldTest {};

TEST_F(AnimatorTest, ParametersAreReachedByNameOrHashAndKeepTheirKind) {
  const int jump = Animator::StringToHash("JumpTime");
  EXPECT_EQ(jump, Animator::StringToHash(std::string("Jump") + "Time"));
  EXPECT_NE(jump, Animator::StringToHash("OnGround"));
  EXPECT_NE(Animator::StringToHash("a"), Animator::StringToHash("b"));

  Animator& anim = World().CreateObject("hero").AddComponent<Animator>();
  EXPECT_EQ(anim.GetFloat(jump), 0.0f) << "an unknown parameter reads as 0";
  EXPECT_FALSE(anim.GetBool("OnGround"));
  anim.SetFloat(jump, 0.25f);
  anim.SetBool("OnGround", true);
  EXPECT_EQ(anim.GetFloat("JumpTime"), 0.25f);
  EXPECT_TRUE(anim.GetBool(Animator::StringToHash("OnGround")));
  anim.SetBool("OnGround", false);
  EXPECT_FALSE(anim.GetBool("OnGround"));
}

// Sets a parameter in LateUpdate, as the game's components do.
class LateWriter : public Component {
 public:
  // Has to be set before the first frame runs, since LateUpdate uses it unchecked.
  Animator* anim = nullptr;
  int frame = 0;
  void LateUpdate() override { anim->SetFloat("Frame", static_cast<float>(++frame)); }
};

TEST_F(AnimatorTest, ThePoseRunsAfterLateUpdateWithTheFrameTimeTimesTheSpeed) {
  SceneObject& hero = World().CreateObject("hero");
  Animator& anim = hero.AddComponent<Animator>();
  hero.AddComponent<LateWriter>().anim = &anim;
  std::vector<std::string> seen;
  anim.pose = [&](Animator& a, float dt) { seen.push_back(fmt::format("{}:{:.4f}", a.GetFloat("Frame"), dt)); };

  World().RunFrames(1);
  anim.speed = 2.0f;
  World().RunFrames(1);
  anim.speed = 0.0f;  // a frozen character stands still
  World().RunFrames(1);
  anim.speed = 1.0f;
  World().time.timeScale = 0.5f;
  World().RunFrames(1);
  anim.unscaledTime = true;
  World().RunFrames(1);
  // The number before the colon matches the frame, so the pose saw that frame's LateUpdate. The
  // steps are 1/60 times speed and time scale: 2/60 = 0.0333, then 0, then 0.5/60 = 0.0083; the
  // last ignores the scale of 0.5.
  EXPECT_THAT(seen, ElementsAre("1:0.0167", "2:0.0333", "3:0.0000", "4:0.0083", "5:0.0167"));
  EXPECT_NEAR(anim.PlaybackTime(), (1.0 + 2.0 + 0.0 + 0.5 + 1.0) / 60.0, 1e-6);
}

TEST_F(AnimatorTest, OnlyActiveEnabledAnimatorsArePosedAndADestroyedOneIsForgotten) {
  SceneObject& a = World().CreateObject("a");
  SceneObject& b = World().CreateObject("b");
  Animator& animA = a.AddComponent<Animator>();
  Animator& animB = b.AddComponent<Animator>();
  int posesA = 0, posesB = 0;
  animA.pose = [&](Animator&, float) { ++posesA; };
  animB.pose = [&](Animator&, float) { ++posesB; };
  auto& system = World().GetSubsystem<AnimationSystem>();

  World().RunFrames(1);
  a.SetActive(false);
  animB.SetEnabled(false);
  World().RunFrames(2);
  EXPECT_EQ(posesA, 1);
  EXPECT_EQ(posesB, 1);
  a.SetActive(true);
  animB.SetEnabled(true);
  // Enabled again just before, so only its destruction can keep b from being posed.
  World().Destroy(b);
  World().RunFrames(2);
  // One pose before a was switched off, none in the two frames while it was off, two after.
  EXPECT_EQ(posesA, 3);
  EXPECT_EQ(posesB, 1) << "a destroyed animator is not posed, even in the frame it goes";
  EXPECT_EQ(system.Count(), 1u);
}

}  // namespace
