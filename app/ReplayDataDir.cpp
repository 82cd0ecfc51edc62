#include "app/ReplayDataDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Paths.h"

namespace app {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kSignalCount = std::size(kEndingSignals);
constexpr const char* kMakingPrefix = "lanehop-replay-new-";  // before it is locked and named

// The folder a signal removes: one at a time (a second folder made meanwhile is
// removed at the next start, if a signal ends the program).
char armedPath[PATH_MAX];
volatile sig_atomic_t armed = 0;
struct sigaction previous[kSignalCount];
bool installed[kSignalCount];

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// Removes a folder's entries and then the folder, with only the calls a signal
// handler may make (no allocation: opendir would allocate).
void RemoveFolderInHandler(const char* path) {
  for (int pass = 0; pass < 4; ++pass) {  // entries removed while listing may hide others from the listing
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    alignas(dirent64) char buffer[4096];
    bool removedAny = false;
    for (ssize_t n; (n = ::getdents64(fd, reinterpret_cast<dirent64*>(buffer), sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
        at += entry->d_reclen;
        if (IsDotOrDotDot(entry->d_name)) continue;
        if (::unlinkat(fd, entry->d_name, 0) == 0 || ::unlinkat(fd, entry->d_name, AT_REMOVEDIR) == 0) {
          removedAny = true;
        }
      }
    }
    ::close(fd);
    if (::rmdir(path) == 0 || !removedAny) return;
  }
}

void OnEndingSignal(int signal) {
  const int saved = errno;
  if (armed) {
    armed = 0;
    RemoveFolderInHandler(armedPath);
  }
  // Then the signal does what it would have done: the program ends, as its sender expects.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
  errno = saved;
}

bool Arm(const std::filesystem::path& path) {
  if (armed || path.native().size() >= sizeof armedPath) return false;
  std::memcpy(armedPath, path.c_str(), path.native().size() + 1);
  struct sigaction handler {};
  handler.sa_handler = OnEndingSignal;
  sigemptyset(&handler.sa_mask);
  for (const int s : kEndingSignals) sigaddset(&handler.sa_mask, s);
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previous[i]);
    // A signal the program was started to ignore (nohup) stays ignored.
    installed[i] = previous[i].sa_handler != SIG_IGN;
    if (installed[i]) ::sigaction(kEndingSignals[i], &handler, nullptr);
  }
  armed = 1;
  return true;
}

void Disarm() {
  armed = 0;
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (installed[i]) ::sigaction(kEndingSignals[i], &previous[i], nullptr);
    installed[i] = false;
  }
}

// Gives `from` the name `to` unless that name is taken.
int RenameNoReplace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
  // A page's files belong to this program alone: nothing can take the name between the look and the rename.
  struct stat st {};
  if (::lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
#else
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}

}  // namespace

std::optional<ReplayDataDir> ReplayDataDir::Make(const std::vector<std::pair<std::string, std::string>>& files,
                                                 std::string& error) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  std::string making = (temp / kMakingPrefix).string() + "XXXXXX";
  if (ec || !::mkdtemp(making.data())) {
    error = "cannot make a data directory for the replay";
    return std::nullopt;
  }
  // Locked before it takes the name that RemoveStale looks for, so that it is never taken for a stale one.
  const int fd = ::open(making.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::filesystem::path path = temp / (std::string(kNamePrefix) + making.substr(making.size() - 6));
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0 ||
      RenameNoReplace(making.c_str(), path.c_str()) != 0) {
    error = fmt::format("cannot make a data directory for the replay: {}", std::strerror(errno));
    if (fd >= 0) ::close(fd);
    ::rmdir(making.c_str());
    return std::nullopt;
  }
  ReplayDataDir dir(std::move(path), fd);
  dir.armed_ = Arm(dir.path_);
  for (const auto& [name, bytes] : files) {
    try {
      engine::WriteFileAtomic(dir.path_ / name, bytes);
    } catch (const std::exception& e) {
      error = fmt::format("cannot set up the replay's data: {}", e.what());
      return std::nullopt;
    }
  }
  return dir;
}

ReplayDataDir::ReplayDataDir(ReplayDataDir&& other) noexcept
    : path_(std::move(other.path_)),
      lockFd_(std::exchange(other.lockFd_, -1)),
      armed_(std::exchange(other.armed_, false)) {
  other.path_.clear();
}

ReplayDataDir::~ReplayDataDir() {
  if (armed_) Disarm();
  if (!path_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  if (lockFd_ >= 0) ::close(lockFd_);
}

int ReplayDataDir::RemoveStale(const std::filesystem::path& tempDir) {
  int removed = 0;
  try {
    for (const auto& entry : std::filesystem::directory_iterator(tempDir)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(kNamePrefix)) continue;
      const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) continue;
      struct stat st {};
      // The lock is free only once the run that made the folder is gone.
      if (::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        std::error_code ec;
        std::filesystem::remove_all(entry.path(), ec);
        if (!ec) ++removed;
      }
      ::close(fd);
    }
  } catch (const std::filesystem::filesystem_error&) {
    // no temporary folder, or one that cannot be listed: nothing of ours to remove
  }
  return removed;
}

}  // namespace app
