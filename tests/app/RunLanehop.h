#pragma once
// Runs the lanehop program as a player's shell would, with its own temporary
// data and state folders and no display unless the test gives one.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error, interleaved
};

// `env` entries are NAME=VALUE, set on top of a copy of this process's
// environment from which DISPLAY and WAYLAND_DISPLAY were removed.
ProgramRun RunLanehop(const std::vector<std::string>& args, const std::filesystem::path& home,
                      const std::vector<std::string>& env = {});
// For runs that start SDL video or OpenGL: the GL driver, X11 and D-Bus keep
// allocations of their own to the end, which only the sanitizer build reports.
inline constexpr const char* kNoLibraryLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

// Starts any program (an absolute path) the same way, its standard output and
// standard error into `out`, and returns at once with its process id.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& home, const std::vector<std::string>& env,
                   const std::filesystem::path& out);
// Runs any program the same way and waits for it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& home, const std::vector<std::string>& env = {});

}  // namespace testing_support
