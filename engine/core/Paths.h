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

// Writes `content` to a temporary file next to `path` (named
// "<name>.lanehop-<pid>.tmp"), syncs it, renames it into place and syncs the
// folder, so that the new file survives a power cut once this returns. Throws
// std::system_error when the file cannot be written; the old file, if any, is
// then left as it was and the temporary file is removed.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view content);
// Makes a rename or a removal in `dir` durable (fsync of the folder). False if it cannot.
bool SyncDirectory(const std::filesystem::path& dir);
// How many folder syncs this process has made (tests count them: one per save).
std::uint64_t DirectorySyncCount();
// Removes the temporary files of WriteFileAtomic in `dir` that no running
// process is writing: those a crash left between writing and renaming.
void RemoveStaleTemporaryFiles(const std::filesystem::path& dir);
// The whole file, or nothing if it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace engine
