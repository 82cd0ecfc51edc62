#pragma once
// Runs the lanehop program as a player's shell would, with its own temporary
// data and state folders and no display unless the test gives one.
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
// Runs any program the same way (an absolute path).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& home, const std::vector<std::string>& env = {});

}  // namespace testing_support
