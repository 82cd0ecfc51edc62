/*
 * Finds the game's folders and moves whole files in and out of them. A save goes into a temporary
 * file beside its destination, is synced, and is then renamed over it, so a reader finds either
 * the old content or the new. The process id in the temporary name lets a later start tell
 * leftovers from files still being written. Reading is bounded by a cap the caller gives. Errors
 * travel through errno up to Fail, so cleanup on the way has to preserve it.
 */
#include "engine/core/Paths.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
constexpr std::string_view kTempMiddle = ".lanehop-";
constexpr std::string_view kTempSuffix = ".tmp";

std::filesystem::path XdgDir(const char* variable, const char* fallbackUnderHome) {
  // An empty or relative value is passed over as if unset, and the folder under HOME is tried
  // next.
  if (const char* v = std::getenv(variable); v && *v && std::filesystem::path(v).is_absolute()) {
    return std::filesystem::path(v) / "lanehop";
  }
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / fallbackUnderHome / "lanehop";
  return std::filesystem::current_path() / ".lanehop";
}

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
  // Takes the cause from errno, so callers restore it after any cleanup and call this straight
  // away.
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// An absolute folder without "." or ".." parts or a trailing "/", so that paths made from it read cleanly.
std::filesystem::path CleanDir(const std::filesystem::path& dir) {
  std::filesystem::path p = std::filesystem::absolute(dir).lexically_normal();
  // "/a/b/" has an empty file name after normalizing, and its parent is "/a/b". The root is left
  // alone because it has nothing to strip.
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}
}  // namespace

std::filesystem::path ResolveDataDir(std::string_view overrideDir) {
  // The caller's folder wins over LANEHOP_DATA_DIR, which wins over the XDG location; the first
  // two are used as given, without "lanehop" appended.
  if (!overrideDir.empty()) return CleanDir(std::filesystem::path(overrideDir));
  if (const char* v = std::getenv("LANEHOP_DATA_DIR"); v && *v) return CleanDir(v);
  return XdgDir("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path ResolveStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

std::filesystem::path ResolveCacheDir() { return XdgDir("XDG_CACHE_HOME", ".cache"); }

std::optional<std::string> OutputPathProblem(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty()) return "no file name was given";
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) return fmt::format("'{}' exists and is not a regular file", path.string());
  } else if (fs::is_symlink(fs::symlink_status(path, ec))) {
    return fmt::format("'{}' is a link to nothing", path.string());
  }
  // A bare file name has no parent part and means the current folder.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) return fmt::format("the folder of '{}' does not exist", path.string());
  // The folder's permission is what counts, since saving creates a file in it and renames that
  // over the old one.
  if (::access(folder.c_str(), W_OK) != 0) {
    return fmt::format("the folder of '{}' cannot be written to ({})", path.string(), std::strerror(errno));
  }
  return std::nullopt;
}

AtomicFile::AtomicFile(const std::filesystem::path& path, Folder folder) : path_(path) {
  std::error_code ec;
  // A link is replaced by its target's new content, not by a file of its own.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
    const auto target = std::filesystem::canonical(path, ec);
    // A link to nothing has no canonical path; path_ then stays the link, and OutputPathProblem
    // refuses it below.
    if (!ec) path_ = target;
  }
  // A failure here is not reported at once: the check that follows finds the folder missing and
  // throws.
  if (folder == Folder::MakeMissing && path_.has_parent_path())
    std::filesystem::create_directories(path_.parent_path(), ec);
  if (const auto problem = OutputPathProblem(path_)) {
    throw std::system_error(std::make_error_code(std::errc::invalid_argument), "cannot write: " + *problem);
  }
  tmp_ = path_;
  // For "scores.json" and process 4120 this is "scores.json.lanehop-4120.tmp". It sits in the
  // destination's folder because a rename cannot cross file systems, and RemoveStaleTemporaryFiles
  // parses this same form.
  tmp_ += fmt::format("{}{}{}", kTempMiddle, static_cast<long>(::getpid()), kTempSuffix);
  fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd_ < 0) Fail("cannot create", tmp_);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  // A negative fd_ means committed or already discarded, so the destructor may run after either
  // without touching the finished file.
  if (fd_ < 0) return;
  // Closing and unlinking may overwrite errno, which Write and WriteAt still need for Fail.
  const int err = errno;
  ::close(fd_);
  ::unlink(tmp_.c_str());
  fd_ = -1;
  errno = err;
}

void AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0) throw std::logic_error("AtomicFile written after Commit");
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // The kernel may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so one is supplied for Fail to report.
      if (n == 0) errno = ENOSPC;
      Discard();
      Fail("cannot write", tmp_);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Leaves the file position where it was, so earlier bytes can be filled in between calls to Write
// without moving where the next one lands.
void AtomicFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) throw std::logic_error("AtomicFile written after Commit");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      Discard();
      Fail("cannot write", tmp_);
    }
    done += static_cast<std::size_t>(n);
  }
}

// Every file of the game reaches its place here, and only here.
void AtomicFile::Commit() {
  if (fd_ < 0) throw std::logic_error("AtomicFile committed twice");
  const int fd = fd_;
  // From here the destructor does nothing, so each failure branch below unlinks the temporary file
  // itself.
  fd_ = -1;
  // The content must reach the disk before the rename; otherwise a power cut could leave the final
  // name on an incomplete file.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp_.c_str());
    errno = err;
    Fail("cannot finish writing", tmp_);
  }
  if (::rename(tmp_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp_.c_str());
    errno = err;
    Fail("cannot replace", path_);
  }
  // The rename itself is durable only once the folder is synced.
  SyncDirectory(path_.has_parent_path() ? path_.parent_path() : std::filesystem::path("."));
  KeepWrittenFiles();
}

void KeepWrittenFiles() {
#ifdef __EMSCRIPTEN__
  // The page's script copies the files, one copy at a time; it sees only renamed, whole files.
  EM_ASM({
    if (Module.lanehopKeepFiles) Module.lanehopKeepFiles();
  });
#endif
}

// If a step before the rename throws, the temporary file is removed and the previous content stays
// in place.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view content, AtomicFile::Folder folder) {
  AtomicFile file(path, folder);
  file.Write(content);
  file.Commit();
}

namespace {
std::atomic<std::uint64_t> directorySyncs{0};
}

std::uint64_t DirectorySyncCount() { return directorySyncs.load(); }

bool SyncDirectory(const std::filesystem::path& dir) {
  // Counts attempts, including those where the folder cannot be opened.
  directorySyncs.fetch_add(1);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Belongs at startup, before this process opens an AtomicFile in the folder: files bearing its own
// id are taken for leftovers of an earlier process with that number.
void RemoveStaleTemporaryFiles(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) return;  // no folder yet: nothing left behind
  bool removed = false;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    // The last occurrence is the one AtomicFile appended, even if the destination's own name
    // contains the same text.
    const auto middle = name.rfind(kTempMiddle);
    if (middle == std::string::npos || !name.ends_with(kTempSuffix)) continue;
    const std::string digits =
        name.substr(middle + kTempMiddle.size(), name.size() - middle - kTempMiddle.size() - kTempSuffix.size());
    // Nine digits at most keep the number within a 32-bit pid_t; a name that does not fit the
    // pattern is left alone.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const auto pid = static_cast<pid_t>(std::stol(digits));
    // The writer is gone (or is this process, which is only starting): the file is stale.
    const bool writerAlive = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
    // Signal 0 only probes. EPERM means that a process with this id exists but belongs to another
    // user, so its file is kept.
    if (writerAlive) continue;
    if (std::filesystem::remove(entry.path(), ec)) {
      removed = true;
      Log::Info("Removed " + entry.path().string() + ", left by a save that was cut short");
    }
  }
  if (removed) SyncDirectory(dir);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string* why) {
  auto fail = [why](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Not blocking on a FIFO put in a file's place; the descriptor is checked before a byte is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  // Asks about the open descriptor, not the path, so the file checked is the one read even if the
  // name is replaced meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("it is not a regular file");
  }
  const auto tooLarge = [&] {
    ::close(fd);
    return fail(fmt::format("it is larger than the {} bytes such a file may hold", maxBytes));
  };
  // Refuses on the reported size first, which also bounds the reserve below by the cap.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  // A file that grows while it is read is still read only up to its cap.
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return fail(std::strerror(err));
    }
    if (n == 0) break;
    // Tested before appending, so the string never exceeds maxBytes; with a cap of 65536, a file
    // of exactly 65536 bytes is accepted and one more byte refuses it.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace engine
