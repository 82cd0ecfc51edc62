// Rows another program left in the scores table with a score that is not a
// number (the column's type is only an affinity): the leaderboard skips them,
// so it still reads best first and each score keeps its own rank.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/services/LocalServiceStore.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(OddRowsTest, ScoresThatAreNotNumbersAreLeftOffTheLeaderboard) {
  testing_support::TempDir dir;
  engine::World world({.dataDir = dir.Path(), .echoLog = false});
  const auto file = dir.Path() / "services.db";
  std::int64_t best = 0;
  {
    engine::LocalServiceStore store;
    ASSERT_TRUE(store.Open(file, 0));
    store.RecordScore("board", 120, 1);
    best = *store.RecordScore("board", 150, 2);
  }
  {
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    db.exec(
        "INSERT INTO scores(leaderboard, score, reported_at) VALUES('board', 'abc', 3), ('board', x'00ff', 4), "
        "('board', 130.5, 5)");
  }
  engine::LocalServiceStore store;
  ASSERT_TRUE(store.Open(file, 0));
  const auto top = store.TopScores("board", 10);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].score, 150);
  EXPECT_EQ(top[1].score, 130);
  EXPECT_EQ(top[2].score, 120);
  EXPECT_EQ(store.ScoreCount("board"), 3);
  ASSERT_TRUE(store.ScoreByRow("board", best));
  EXPECT_EQ(store.ScoreByRow("board", best)->rank, 1);
  EXPECT_FALSE(store.ScoreByRow("board", best + 1)) << "the text score is no score";
}

}  // namespace
