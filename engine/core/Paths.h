#pragma once
// Where the game keeps its files, and how it writes them: whole, to a temporary
// file renamed into place, so that a crash or a full disk never leaves a
// truncated file behind.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// --data-dir (given here), else $LANEHOP_DATA_DIR, else $XDG_DATA_HOME/lanehop,
// else ~/.local/share/lanehop.
std::filesystem::path ResolveDataDir(std::string_view overrideDir = {});
// $XDG_STATE_HOME/lanehop, else ~/.local/state/lanehop (the log file goes there).
std::filesystem::path ResolveStateDir();
// $XDG_CACHE_HOME/lanehop, else ~/.cache/lanehop: what can be made again, kept to start sooner.
std::filesystem::path ResolveCacheDir();

// Why `path` cannot take an output file, or nothing if it can: it exists and is
// not a regular file (a folder, a device, a FIFO: never replaced), or its folder
// is missing or cannot be written to.
std::optional<std::string> OutputPathProblem(const std::filesystem::path& path);

// The one writer of every file the game makes: the bytes go to a temporary file
// next to `path` (named "<name>.lanehop-<pid>.tmp"), and Commit syncs it,
// renames it into place and syncs the folder, so that the new file survives a
// power cut once Commit returns. Every failure throws std::system_error and
// leaves the old file, if any, as it was; a writer destroyed before Commit
// removes its temporary file. A link is followed: its target is replaced.
class AtomicFile {
 public:
  enum class Folder { MakeMissing, MustExist };
  // Throws when OutputPathProblem finds one (a missing folder is made first
  // with MakeMissing) or the temporary file cannot be made.
  explicit AtomicFile(const std::filesystem::path& path, Folder folder = Folder::MakeMissing);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::string_view bytes);                          // appends
  void WriteAt(std::uint64_t offset, std::string_view bytes);  // over what was written (a header filled in last)
  void Commit();
  const std::filesystem::path& Path() const { return path_; }

 private:
  void Discard();
  std::filesystem::path path_, tmp_;
  int fd_ = -1;
};

// An AtomicFile holding `content`.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view content,
                     AtomicFile::Folder folder = AtomicFile::Folder::MakeMissing);
// In a browser the files live in the page's memory: this copies what changed
// to its lasting storage (IndexedDB), after each committed file and each
// database commit, so that a closed tab keeps them. Elsewhere it does nothing.
void KeepWrittenFiles();
// Makes a rename or a removal in `dir` durable (fsync of the folder). False if it cannot.
bool SyncDirectory(const std::filesystem::path& dir);
// How many folder syncs this process has made (tests count them: one per save).
std::uint64_t DirectorySyncCount();
// Removes the temporary files of WriteFileAtomic in `dir` that no running
// process is writing: those a crash left between writing and renaming.
void RemoveStaleTemporaryFiles(const std::filesystem::path& dir);
// The whole file, or nothing if it cannot be read, is not a regular file or
// holds more than `maxBytes` (the caps are in FileCaps.h); `why` then says which.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                                    std::string* why = nullptr);

}  // namespace engine
