#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // the file stays: removing it would race with a game opening it
}

DataFolderLock::Result DataFolderLock::Take(const std::filesystem::path& dataDir, long& holder, std::string& why) {
  holder = 0;
  const std::filesystem::path file = dataDir / kDataFolderLockName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return Result::CannotLock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      char text[32] = {};
      if (::pread(fd, text, sizeof text - 1, 0) > 0) holder = std::strtol(text, nullptr, 10);
      ::close(fd);
      return Result::HeldByAnother;
    }
    ::close(fd);
    why = std::strerror(err);
    return Result::CannotLock;
  }
  const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
  // Held all the same if the id cannot be written: a second game then names no process.
  const bool named =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  (void)named;
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Result::Taken;
}

}  // namespace engine
