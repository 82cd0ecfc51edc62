// The game's folders go one way: a source that includes a folder its own does
// not use fails to compile, with a message naming the rule, and one that keeps
// to the rule compiles. Each probe is a one-line source compiled as a source of
// the given folder is (its flags are written out by this folder's CMakeLists).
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

// `header` included by a source of game/`folder`, checked for syntax only.
Compiled CompileIn(const std::string& folder, const std::string& header) {
  const char* tmp = std::getenv("LANEHOP_TEST_TMP");
  const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "layers";
  std::filesystem::create_directories(dir);
  const std::filesystem::path probe = dir / (folder + "_probe.cpp");
  std::ofstream(probe) << "#include \"" << header << "\"\n";
  const std::string command = std::string(LANEHOP_CXX) + " -fsyntax-only @" + LANEHOP_LAYER_FLAGS + "/" + folder +
                              ".rsp " + probe.string() + " 2>&1";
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
    const Compiled compiled = CompileIn(p.folder, p.header);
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

}  // namespace
