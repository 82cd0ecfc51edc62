#include "engine/core/Paths.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::string_view kTempMiddle = ".lanehop-";
constexpr std::string_view kTempSuffix = ".tmp";

std::filesystem::path XdgDir(const char* variable, const char* fallbackUnderHome) {
  if (const char* v = std::getenv(variable); v && *v && std::filesystem::path(v).is_absolute()) {
    return std::filesystem::path(v) / "lanehop";
  }
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / fallbackUnderHome / "lanehop";
  return std::filesystem::current_path() / ".lanehop";
}

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// An absolute folder without "." or ".." parts or a trailing "/", so that paths made from it read cleanly.
std::filesystem::path CleanDir(const std::filesystem::path& dir) {
  std::filesystem::path p = std::filesystem::absolute(dir).lexically_normal();
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}
}  // namespace

std::filesystem::path ResolveDataDir(std::string_view overrideDir) {
  if (!overrideDir.empty()) return CleanDir(std::filesystem::path(overrideDir));
  if (const char* v = std::getenv("LANEHOP_DATA_DIR"); v && *v) return CleanDir(v);
  return XdgDir("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path ResolveStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

void WriteFileAtomic(const std::filesystem::path& path, std::string_view content) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp = path;
  tmp += fmt::format("{}{}{}", kTempMiddle, static_cast<long>(::getpid()), kTempSuffix);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", tmp);
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = err;
      Fail("cannot write", tmp);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    errno = err;
    Fail("cannot finish writing", tmp);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    errno = err;
    Fail("cannot replace", path);
  }
  // The rename itself is durable only once the folder is synced.
  SyncDirectory(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
}

namespace {
std::atomic<std::uint64_t> directorySyncs{0};
}

std::uint64_t DirectorySyncCount() { return directorySyncs.load(); }

bool SyncDirectory(const std::filesystem::path& dir) {
  directorySyncs.fetch_add(1);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) return;  // no folder yet: nothing left behind
  bool removed = false;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    const auto middle = name.rfind(kTempMiddle);
    if (middle == std::string::npos || !name.ends_with(kTempSuffix)) continue;
    const std::string digits =
        name.substr(middle + kTempMiddle.size(), name.size() - middle - kTempMiddle.size() - kTempSuffix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const auto pid = static_cast<pid_t>(std::stol(digits));
    // The writer is gone (or is this process, which is only starting): the file is stale.
    const bool writerAlive = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
    if (writerAlive) continue;
    if (std::filesystem::remove(entry.path(), ec)) {
      removed = true;
      Log::Info("Removed " + entry.path().string() + ", left by a save that was cut short");
    }
  }
  if (removed) SyncDirectory(dir);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

}  // namespace engine
