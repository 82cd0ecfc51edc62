// With a display, lanehop opens its window, runs, and closes the normal way.
// The display is a virtual X server started here (skipped without Xvfb).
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
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[16] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);  // the server writes its number once it is ready
    close(fds[0]);
    if (n > 0) display_ = ":" + std::string(buf, static_cast<std::size_t>(n - (buf[n - 1] == '\n')));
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

// X11, GL and D-Bus keep small allocations until the process ends; only the
// sanitizer build notices, and they are not ours.
constexpr const char* kNoLibraryLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

TEST(WindowTest, TheWindowOpensRunsAndClosesCleanly) {
  VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "no virtual X server (Xvfb) here";
  testing_support::TempDir home;
  const auto run =
      testing_support::RunLanehop({"--frames", "20", "--scene", "Playground", "--device", "phone"}, home.Path(),
                                  {"DISPLAY=" + display.Name(), "SDL_AUDIODRIVER=dummy", kNoLibraryLeakCheck});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Video driver x11"));
  EXPECT_THAT(run.output, HasSubstr("GL renderer"));
  EXPECT_THAT(run.output, HasSubstr("Finished after 20 frames"));
  EXPECT_THAT(run.output, testing::Not(HasSubstr("warning")));
}

}  // namespace
