// The live score board: scores follow the forward position (rounded half to
// even, never below 0) into the variables and labels every frame, the leader's
// label is enlarged and keeps it through ties, a dead player's entry keeps its
// last score, and the leading score drives the music.
#include <gmock/gmock.h>

#include "tests/game/match/MatchScene.h"

using namespace engine;
using testing_support::MatchTest;

namespace {

// Drives the score board by moving characters directly along z, running frames, and then reading
// the score variables, the label texts and scales, and the music states. A moved character counts
// only once a frame has run, so each Place is followed by RunFrames before anything is checked.
// The helpers take the index of a player in the order the match was built, which is also the order
// of the board's entries.
class ScoreBoardTest : public MatchTest {
 protected:
  // Keeps x, so that only the forward position changes. The character must still exist, as the
  // reference is dereferenced unchecked: after a kill, move only the survivor.
  void Place(int player, float z) {
    SceneObject& c = *players[static_cast<std::size_t>(player)].character;
    c.transform.SetPosition(Vec3(c.transform.Position().x, 1.0f, z));
  }
  float LabelScale(int player) {
    return players[static_cast<std::size_t>(player)].label->GetTransform().LocalScale().x;
  }
  std::string LabelText(int player) { return players[static_cast<std::size_t>(player)].label->Text(); }
  float Big() { return scoreControl->maxTextScale; }
};

struct RoundingCase {
  float z;
  std::uint32_t score;
};

class ScoreRoundingTest : public ScoreBoardTest, public testing::WithParamInterface<RoundingCase> {};

TEST_P(ScoreRoundingTest, ScoreIsTheNearestCellHalvesToEvenNeverBelowZero) {
  OpenMatch("Gameplay-Single", 1);
  Place(0, GetParam().z);
  World().RunFrames(1);
  EXPECT_EQ(p1.Value(), GetParam().score);
  EXPECT_EQ(LabelText(0), std::to_string(GetParam().score));
}

// The halves tell the rounding apart: 0.5 gives 0 and 2.5 gives 2, where rounding halves up would
// give 1 and 3. The last case is far beyond 32 bits and must stop at the largest unsigned value
// instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Positions, ScoreRoundingTest,
                         testing::Values(RoundingCase{-3.0f, 0}, RoundingCase{-0.5f, 0}, RoundingCase{0.5f, 0},
                                         RoundingCase{1.5f, 2}, RoundingCase{2.5f, 2}, RoundingCase{3.49f, 3},
                                         RoundingCase{3.5f, 4}, RoundingCase{123456.0f, 123456},
                                         RoundingCase{1e12f, 4294967295u}));

TEST_F(ScoreBoardTest, ScoreFollowsThePositionBackwardsToo) {
  OpenMatch("Gameplay-Single", 1);
  Place(0, 6.0f);
  World().RunFrames(1);
  Place(0, 4.0f);
  World().RunFrames(1);
  EXPECT_EQ(p1.Value(), 4u);
  EXPECT_EQ(LabelText(0), "4");
}

TEST_F(ScoreBoardTest, TheVariablesAreWrittenEveryFrameEvenWhenUnchanged) {
  OpenMatch("Gameplay-Multi", 2);
  int p1Writes = 0;
  const ListenerId id = p1.onValueChange.Join([&](const std::uint32_t&) { ++p1Writes; });
  World().RunFrames(5);
  // The listener captures a local counter while p1 belongs to the fixture, so it has to leave
  // before the test returns.
  p1.onValueChange.Leave(id);
  EXPECT_EQ(p1Writes, 5);
}

TEST_F(ScoreBoardTest, OneEntryAlwaysWearsTheLargeLabel) {
  OpenMatch("Gameplay-Single", 1);
  World().RunFrames(1);
  EXPECT_EQ(LabelScale(0), Big());
  Place(0, 7.0f);
  World().RunFrames(1);
  EXPECT_EQ(LabelScale(0), Big());
}

TEST_F(ScoreBoardTest, TheLeaderKeepsTheLargeLabelThroughTiesUntilOvertaken) {
  OpenMatch("Gameplay-Multi", 2);
  World().RunFrames(1);  // 0 and 0: the second authored entry leads
  EXPECT_EQ(LabelScale(0), 1.0f);
  EXPECT_EQ(LabelScale(1), Big());
  Place(0, 1.0f);
  World().RunFrames(1);
  EXPECT_EQ(LabelScale(0), Big());
  EXPECT_EQ(LabelScale(1), 1.0f);
  Place(1, 1.0f);  // a tie: the leader stays
  // Several frames, because the lead has to be remembered: breaking the tie afresh in favour of
  // the second entry, as at the start, would move the large label back.
  World().RunFrames(3);
  EXPECT_EQ(LabelScale(0), Big());
  EXPECT_EQ(LabelScale(1), 1.0f);
  Place(1, 2.0f);
  World().RunFrames(1);
  EXPECT_EQ(LabelScale(1), Big());
  EXPECT_EQ(LabelScale(0), 1.0f);
}

// The dead entry's 7 still beats the survivor's 5, so label and music stay put until 8 overtakes
// it. The leading score went from 0 to 7 in one frame without standing on 3 or 5, and the expected
// states hold neither Layer2 nor Layer3.
TEST_F(ScoreBoardTest, ADeadLeadersEntryKeepsItsScoreItsLabelAndTheMusic) {
  OpenMatch("Gameplay-Multi", 2);
  Place(0, 7.0f);  // between the thresholds of layers 3 and 4
  Place(1, 2.0f);
  World().RunFrames(1);
  KillInOneFrame({0});
  Place(1, static_cast<float>(kLayer3));  // would set layer 3 if it led
  World().RunFrames(2);
  EXPECT_EQ(p1.Value(), 7u);
  EXPECT_EQ(LabelText(0), "7");
  EXPECT_EQ(LabelScale(0), Big());
  EXPECT_EQ(p2.Value(), static_cast<std::uint32_t>(kLayer3));
  EXPECT_THAT(SwitchStates(), testing::ElementsAre("Layer1"));
  Place(1, static_cast<float>(kLayer4));
  World().RunFrames(1);
  EXPECT_EQ(LabelScale(1), Big());
  EXPECT_THAT(SwitchStates(), testing::ElementsAre("Layer1", "Layer4"));
}

TEST_F(ScoreBoardTest, TheMusicStartsAtLayerOneAndClimbsWithTheLeadingScore) {
  OpenMatch("Gameplay-Single", 1);
  World().RunFrames(1);
  EXPECT_THAT(SwitchStates(), testing::ElementsAre("Layer1"));
  // Steps of one cell make the score stand on each threshold (3, 5 and 8) for a frame. The loop
  // ends at 9, and the scores between and after the thresholds must add no further state.
  for (int z = 1; z <= kLayer4 + 1; ++z) {
    Place(0, static_cast<float>(z));
    World().RunFrames(1);
  }
  EXPECT_THAT(SwitchStates(), testing::ElementsAre("Layer1", "Layer2", "Layer3", "Layer4"));
}

}  // namespace
