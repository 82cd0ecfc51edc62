// The layers go one way. A source of a game folder that includes a folder its
// own does not use fails to compile, with a message naming the rule, and one
// that keeps to the rule compiles; so does a test that reaches above its layer
// (an engine test including the game or the content, a game folder's test
// another folder's headers or the content). Each probe is a one-line source
// compiled as a source of the given folder or test program is (their flags are
// written out by the CMakeLists).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Compiled {
  int status = -1;
  std::string output;
};

// `header` included by a source compiled with the flags in `flags`/`name`.rsp, checked for syntax only.
Compiled CompileWith(const std::string& flags, const std::string& name, const std::string& header) {
  const char* tmp = std::getenv("LANEHOP_TEST_TMP");
  const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "layers";
  std::filesystem::create_directories(dir);
  const std::filesystem::path probe = dir / (name + "_probe.cpp");
  std::ofstream(probe) << "#include \"" << header << "\"\n";
  const std::string command =
      std::string(LANEHOP_CXX) + " -fsyntax-only @" + flags + "/" + name + ".rsp " + probe.string() + " 2>&1";
  Compiled result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 512> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe)) result.output += chunk.data();
  result.status = pclose(pipe);
  return result;
}

struct Probe {
  const char* folder;
  const char* header;
  bool allowed;
};

// Up the stack is allowed, down or sideways is refused; display stands alone.
constexpr Probe kProbes[] = {
    {"world", "game/match/PlayerMovement.h", false},  // the hop's event lives in the world
    {"world", "game/powerups/BuffPickup.h", false},   // the spawner knows a Collectible only
    {"variables", "game/world/ObjectPool.h", false},        {"results", "game/match/GameManager.h", false},
    {"results", "game/menus/UIMainMenu.h", false},          {"match", "game/powerups/BuffPickup.h", false},
    {"powerups", "game/menus/UIGameplaySettings.h", false}, {"display", "game/variables/IntVariable.h", false},
    {"menus", "game/display/VersionViewer.h", false},       {"world", "game/world/ObjectPool.h", true},
    {"results", "game/variables/UIntVariable.h", true},     {"match", "game/results/UIGameOver.h", true},
    {"powerups", "game/match/PlayerMovement.h", true},      {"menus", "game/results/UIPopup.h", true},
};

TEST(GameLayers, AnIncludeAgainstTheFoldersOrderStopsTheBuild) {
  for (const Probe& p : kProbes) {
    SCOPED_TRACE(std::string(p.folder) + " includes " + p.header);
    const Compiled compiled = CompileWith(LANEHOP_LAYER_FLAGS, p.folder, p.header);
    if (p.allowed) {
      EXPECT_EQ(compiled.status, 0) << compiled.output;
    } else {
      EXPECT_NE(compiled.status, 0);
      EXPECT_NE(compiled.output.find(std::string("game/") + p.folder + " may not include " + p.header),
                std::string::npos)
          << compiled.output;
    }
  }
}

struct TestProbe {
  const char* program;
  const char* header;
  const char* refusal;  // what the stopped build says; nullptr where the include is allowed
};

// A test sees its own layer and those below; the stand-ins' message names the rule.
constexpr TestProbe kTestProbes[] = {
    {"test_engine_physics", "game/world/Playfield.h", "tests/engine may not include game/world/Playfield.h"},
    {"test_engine_core", "content/Content.h", "tests/engine may not include content/Content.h"},
    {"test_engine_render_gl", "content/world/WorldLooks.h", "tests/engine may not include content/world/WorldLooks.h"},
    {"test_game_world", "game/match/PlayerMovement.h", "tests/game/world may not include game/match/PlayerMovement.h"},
    {"test_game_match", "content/audio/GameAudio.h", "tests/game/match may not include content/audio/GameAudio.h"},
    {"test_game_results", "game/match/GameManager.h", "tests/game/results may not include game/match/GameManager.h"},
    {"test_game_menus", "game/powerups/BuffPickup.h", "tests/game/menus may not include game/powerups/BuffPickup.h"},
    {"test_content", "app/StateHash.h", "tests/content may not include app/StateHash.h"},
    {"test_engine_physics", "engine/physics/Physics.h", nullptr},
    {"test_game_world", "game/world/Playfield.h", nullptr},
    {"test_game_match", "game/results/UIGameOver.h", nullptr},
    {"test_content", "content/Content.h", nullptr},
    {"test_app", "app/StateHash.h", nullptr},
};

TEST(TestLayers, ATestIncludingAboveItsLayerStopsTheBuild) {
  for (const TestProbe& p : kTestProbes) {
    SCOPED_TRACE(std::string(p.program) + " includes " + p.header);
    const Compiled compiled = CompileWith(LANEHOP_TEST_FLAGS, p.program, p.header);
    if (!p.refusal) {
      EXPECT_EQ(compiled.status, 0) << compiled.output;
    } else {
      EXPECT_NE(compiled.status, 0);
      EXPECT_NE(compiled.output.find(p.refusal), std::string::npos) << compiled.output;
    }
  }
}

}  // namespace
