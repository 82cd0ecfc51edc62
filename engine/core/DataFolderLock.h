#pragma once
// One running game per data folder: a lock on "<data folder>/lanehop.lock",
// held for as long as the object lives, with the holder's process id written
// in the file so that a second game can say who holds it. The lock is the
// kernel's (flock): a game that dies, even by SIGKILL, lets go of it.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kDataFolderLockName = "lanehop.lock";

class DataFolderLock {
 public:
  enum class Result { Taken, HeldByAnother, CannotLock };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // HeldByAnother: `holder` is the id the holder wrote (0 if none could be
  // read). CannotLock: the folder takes no file (read-only); `why` says so.
  Result Take(const std::filesystem::path& dataDir, long& holder, std::string& why);

 private:
  int fd_ = -1;
};

}  // namespace engine
