// A seeded one-player match run headless on the virtual clock, played by
// scripted key presses (a few hops forward, then back until the character
// falls off the back of the world), runs to its game-over screen; a second run
// with the same seed and presses ends in the same frame with the same state.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptedPresses.h"
#include "app/StateHash.h"
#include "content/Content.h"
#include "content/match/ScoreVariables.h"
#include "engine/core/Core.h"
#include "engine/ui/CanvasGroup.h"
#include "game/results/UIGameOver.h"
#include "tests/support/TestWorld.h"

namespace {

struct MatchRun {
  bool over = false;
  std::uint64_t frame = 0;  // the frame that ended the match
  std::uint64_t hash = 0;   // the state one second after it
  std::string line;         // the match's log line
  float panelAlpha = 0.0f;
};

std::vector<app::ScriptedPress> Presses() {
  std::vector<app::ScriptedPress> presses;
  double at = 0.5;
  for (int i = 0; i < 3; ++i, at += 0.4) presses.push_back({"W", at});
  for (int i = 0; i < 40; ++i, at += 0.4) presses.push_back({"S", at});
  return presses;
}

MatchRun PlayMatch(const std::filesystem::path& dataDir) {
  content::Scores().bestScore.value = 0;
  engine::WorldOptions o;
  o.dataDir = dataDir;
  o.seed = 1234;
  o.echoLog = false;
  o.captureLog = true;
  engine::World world(o);
  content::RegisterAll(world);
  world.OpenScene("Gameplay-Single");
  app::StartScriptedPresses(world, Presses());
  MatchRun run;
  for (int frame = 0; frame < 60 * 60 && !run.over; ++frame) {
    world.RunFrames(1);
    for (const auto& l : world.log.Captured()) {
      if (l.text.starts_with("Match over in ")) {
        run.over = true;
        run.line = l.text;
      }
    }
    world.log.ClearCaptured();
  }
  run.frame = world.time.frameCount;
  world.RunSeconds(1.0);  // the panel slides in on real time
  run.hash = app::StateHash(world);
  if (auto* screen = world.FindObjectOfType<UIGameOver>()) {
    run.panelAlpha = screen->Object().GetComponent<engine::CanvasGroup>()->alpha;
  }
  world.Shutdown();
  return run;
}

TEST(HeadlessMatchTest, ASeededScriptedMatchReachesItsGameOverScreenAndRepeatsItsHash) {
  testing_support::TempDir first, second;
  const MatchRun a = PlayMatch(first.Path());
  ASSERT_TRUE(a.over) << "no game over within a minute";
  EXPECT_TRUE(a.line.starts_with("Match over in Gameplay-Single: ¡Nice try! ")) << a.line;
  EXPECT_EQ(a.panelAlpha, 1.0f);
  const MatchRun b = PlayMatch(second.Path());
  EXPECT_EQ(b.frame, a.frame);
  EXPECT_EQ(b.line, a.line);
  EXPECT_EQ(b.hash, a.hash);
}

}  // namespace
