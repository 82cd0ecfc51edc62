#pragma once
// Programs a test starts, which never outlive it: each runs in a process
// group of its own and gets a signal when the test's thread that started it
// ends, however it ends (a crash, a timeout's kill -9).
#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_pg {

struct ChildOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path (no shell)
  std::string output;             // standard output and error, appended; empty: /dev/null
  bool asDatabaseUser = false;    // as root, run as `postgres` (PostgreSQL refuses to run as root)
  int deathSignal = SIGKILL;      // sent to the child when its starter goes
};

// The child's process id, or -1.
pid_t StartChild(const ChildOptions& options);
// Waits up to `seconds` for the child; its exit code, 128 + a signal, or -1 if it still runs.
int WaitChild(pid_t pid, double seconds);
// Sends `signal`, waits up to `seconds`, then kills the child's group outright.
void StopChild(pid_t pid, int signal, double seconds);
// Runs a program to its end; its exit code, or -1.
int RunProgram(const std::vector<std::string>& argv, const std::string& outputFile = {});

// A new folder PREFIX-XXXXXX in the temporary folder, marked with this
// process's id. Folders of the same prefix whose process is gone (a test
// killed before its clean-up) are removed first, and a PostgreSQL they still
// run (a postmaster.pid one level down) is stopped. Empty on failure.
std::string MakeOwnedFolder(const std::string& prefix);

}  // namespace testing_pg
