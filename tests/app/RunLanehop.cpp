/*
 * Runs a program in a child process with its state and data directories under a test's home, and
 * collects what it prints. StartProgram forks, sets up the environment and returns the pid at
 * once, leaving the caller to wait for it; RunProgram waits and turns the status into an exit
 * code. Both output streams go to one file, so messages keep their order.
 */
#include "tests/app/RunLanehop.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

ProgramRun RunLanehop(const std::vector<std::string>& args, const std::filesystem::path& home,
                      const std::vector<std::string>& env) {
  return RunProgram(LANEHOP_BINARY, args, home, env);
}

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& home, const std::vector<std::string>& env,
                   const std::filesystem::path& out) {
  const pid_t pid = fork();
  if (pid == 0) {
    // A shell that starts jobs in the background hands them SIGINT ignored, and an
    // ignored signal stays ignored across exec: the run gets a player's defaults.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
    // Cleared before the caller's entries are applied, so a test can still choose its own video
    // driver.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    setenv("LANEHOP_DATA_DIR", (home / "data").c_str(), 1);
    // putenv keeps the pointer it is given; the strings stay alive in the child until execv.
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only if execv fails. _exit leaves out the exit handlers and buffered output copied
    // from the test process.
    _exit(127);
  }
  return pid;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& home, const std::vector<std::string>& env) {
  const std::filesystem::path out = home / "output.txt";
  const pid_t pid = StartProgram(program, args, home, env, out);
  ProgramRun run;
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal becomes 128 plus its number, as in a shell: SIGTERM, 15, gives 143.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

}  // namespace testing_support
