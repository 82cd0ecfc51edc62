// With a display, lanehop opens its window, runs, and closes the normal way.
// The display is a virtual X server started here (skipped without Xvfb).
#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

using testing::HasSubstr;

namespace {

// A virtual X server on a free display number, ended with the test.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int n = 90 + static_cast<int>(getpid() % 500);  // away from the displays people use
    // fmt, not chained string additions: g++ 12 warns (-Wrestrict) on those in release builds.
    while (std::filesystem::exists(fmt::format("/tmp/.X{}-lock", n))) ++n;
    const std::string name = fmt::format(":{}", n);
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // Ready once its socket is there (a few tenths of a second).
    const std::string socket = fmt::format("/tmp/.X11-unix/X{}", n);
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) usleep(50'000);
    if (std::filesystem::exists(socket)) display_ = name;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST(WindowTest, TheWindowOpensRunsAndClosesCleanly) {
  VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "no virtual X server (Xvfb) here";
  testing_support::TempDir home;
  const auto run = testing_support::RunLanehop(
      {"--frames", "20", "--scene", "Playground", "--device", "phone"}, home.Path(),
      {"DISPLAY=" + display.Name(), "SDL_AUDIODRIVER=dummy", testing_support::kNoLibraryLeakCheck});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Video driver x11")) << display.Name();
  EXPECT_THAT(run.output, HasSubstr("GL renderer"));
  EXPECT_THAT(run.output, testing::ContainsRegex("Shadow quality (low|medium|high) \\(recommended"));
  EXPECT_THAT(run.output, HasSubstr("Finished after 20 frames"));
  EXPECT_THAT(run.output, testing::Not(HasSubstr("warning")));

  // A screenshot with a display at hand is drawn offscreen all the same.
  const auto png = home.Path() / "shot.png";
  const auto shot = testing_support::RunLanehop({"--screenshot", png.string(), "--frames", "2"}, home.Path(),
                                                {"DISPLAY=" + display.Name(), testing_support::kNoLibraryLeakCheck});
  EXPECT_EQ(shot.exitCode, 0) << shot.output;
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

}  // namespace
