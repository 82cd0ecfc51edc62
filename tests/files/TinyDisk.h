#pragma once
// A small filesystem of the test's own: a child process with a mount namespace
// of its own mounts a tmpfs of a given size on a folder and runs the test's
// body there, so that the disk can fill or turn read-only without touching the
// machine. The body reports what went wrong as text (empty: nothing); where the
// machine does not allow mounting, the result says so and the test skips.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace files_test {

struct DiskRun {
  bool mounted = false;
  std::string report;  // the body's problems, or why nothing could be mounted
};

// Problems found by a body, one line each.
class Checks {
 public:
  void Expect(bool ok, const std::string& what) {
    if (!ok) text_ += what + "\n";
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

inline bool EnterMountNamespace(std::string& why) {
  if (unshare(CLONE_NEWNS) != 0) {
    // Not root: a user namespace of our own may still allow it.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      why = std::string("no mount namespace: ") + std::strerror(errno);
      return false;
    }
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    why = std::string("mounts cannot be made private: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// Mounts a tmpfs of `size` (as mount takes it: "256k") on `dir` in a child
// process and runs `body` there.
inline DiskRun OnTinyDisk(const std::filesystem::path& dir, const std::string& size,
                          const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {false, "no pipe"};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string out;
    std::string why;
    char code = 'S';
    if (!EnterMountNamespace(why)) {
      out = why;
    } else if (mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
      out = std::string("no tmpfs can be mounted: ") + std::strerror(errno);
    } else {
      code = 'M';
      out = body();
    }
    out.insert(out.begin(), code);
    (void)!write(fds[1], out.data(), out.size());
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (text.empty()) return {true, "the child ended without a report (status " + std::to_string(status) + ")"};
  return {text[0] == 'M', text.substr(1)};
}

// Turns the tmpfs on `dir` read-only (inside the body).
inline bool MakeReadOnly(const std::filesystem::path& dir) {
  return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// Fills the disk holding `dir` to its last byte.
inline void Fill(const std::filesystem::path& dir) {
  std::ofstream filler(dir / "filler", std::ios::binary);
  const std::string block(4096, 'f');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  filler.clear();
  for (int i = 0; i < 4096 && filler.put('f'); ++i) filler.flush();
}

}  // namespace files_test
