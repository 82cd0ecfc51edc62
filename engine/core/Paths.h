#pragma once
// Where the game keeps its files, and how it writes them: whole, to a temporary
// file renamed into place, so that a crash or a full disk never leaves a
// truncated file behind.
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

// Throws std::system_error when the file cannot be written; the old file, if
// any, is then left as it was.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view content);
// The whole file, or nothing if it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace engine
