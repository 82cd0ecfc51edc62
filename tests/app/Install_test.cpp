// `cmake --install` lays out the program and its desktop files in the GNU
// layout, and the freedesktop validators accept them where they are installed.
#include <gmock/gmock.h>

#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

using testing_support::RunProgram;

namespace {

// Installs the build into a temporary prefix once, then lets the tests inspect that tree: the
// files' places and contents, the installed program's answer to --version, and the verdict of
// whichever validators the machine has. The tests only share the prefix, so they can run in either
// order. kId names the installed desktop, metainfo and icon files.
constexpr const char* kId = "io.github.lanehop.Lanehop";

// Searches fixed folders in order and returns the first hit; an empty string means the tool is not
// there, and the caller then skips it.
std::string Find(const char* tool) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const auto p = std::filesystem::path(dir) / tool;
    if (std::filesystem::exists(p)) return p.string();
  }
  return {};
}

class InstallTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new testing_support::TempDir();
    const auto run = RunProgram(LANEHOP_CMAKE, {"--install", LANEHOP_BUILD_DIR, "--prefix", prefix_->Path().string()},
                                prefix_->Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  static std::filesystem::path Installed(const std::string& rel) { return prefix_->Path() / rel; }
  // A pointer, so that the folder is made and deleted with the suite rather than with each test's
  // fixture object.
  static inline testing_support::TempDir* prefix_ = nullptr;
};

TEST_F(InstallTest, FilesGoWhereDesktopsLookForThem) {
  const std::string id = kId;
  for (const std::string& rel :
       {std::string("bin/lanehop"), "share/applications/" + id + ".desktop", "share/metainfo/" + id + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + id + ".svg"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(Installed(rel))) << rel;
  }
  const auto run = RunProgram(Installed("bin/lanehop").string(), {"--version"}, prefix_->Path());
  EXPECT_EQ(run.exitCode, 0);
  // The desktop entry starts the installed binary and names the installed icon.
  const auto desktop = testing_support::ReadBack(Installed("share/applications/" + id + ".desktop"));
  ASSERT_TRUE(desktop);
  // The newlines on both sides make this match a complete line, so Exec=lanehop with further
  // arguments would fail.
  EXPECT_THAT(*desktop, testing::HasSubstr("\nExec=lanehop\n"));
  EXPECT_THAT(*desktop, testing::HasSubstr("\nIcon=" + id + "\n"));
  const auto icon = testing_support::ReadBack(Installed("share/icons/hicolor/scalable/apps/" + id + ".svg"));
  ASSERT_TRUE(icon);
  EXPECT_THAT(*icon, testing::HasSubstr("<svg"));
}

TEST_F(InstallTest, ValidatorsAcceptTheDesktopFiles) {
  const std::string id = kId;
  struct Check {
    const char* tool;
    std::vector<std::string> args;
  } checks[] = {
      {"appstreamcli", {"validate", "--no-net", Installed("share/metainfo/" + id + ".metainfo.xml").string()}},
      {"desktop-file-validate", {Installed("share/applications/" + id + ".desktop").string()}},
  };
  // Counts the validators found: one is enough for a real result, and the test is skipped only
  // when both are missing.
  int ran = 0;
  for (const auto& c : checks) {
    const std::string tool = Find(c.tool);
    if (tool.empty()) continue;
    ++ran;
    const auto run = RunProgram(tool, c.args, prefix_->Path());
    EXPECT_EQ(run.exitCode, 0) << c.tool << ":\n" << run.output;
  }
  if (ran == 0) GTEST_SKIP() << "neither appstreamcli nor desktop-file-validate is installed";
}

}  // namespace
