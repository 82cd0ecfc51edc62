#pragma once
// The data folder a replay plays in: a fresh folder under the system's
// temporary folder, made from the files the recorded run started with, so that
// the player's own saves are neither read nor changed. It goes when the replay
// ends, also when SIGINT, SIGTERM or SIGHUP end the program (the signal then
// ends it at once, wherever it is: sleeping between frames or in a query that
// does not return). A folder left by a run that could not remove it (SIGKILL, a
// power cut) is removed at the next start: while its run lives, it holds a lock
// on the folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

class ReplayDataDir {
 public:
  // Makes the folder with these files; nothing and `error` if it cannot.
  static std::optional<ReplayDataDir> Make(const std::vector<std::pair<std::string, std::string>>& files,
                                           std::string& error);
  ReplayDataDir(ReplayDataDir&& other) noexcept;
  ReplayDataDir& operator=(ReplayDataDir&&) = delete;
  ~ReplayDataDir();

  const std::filesystem::path& Path() const { return path_; }

  // Removes the folders of this kind in `tempDir` that no running program holds;
  // returns how many. Only the current user's own folders are looked at.
  static int RemoveStale(const std::filesystem::path& tempDir);
  // The name every such folder starts with.
  static constexpr std::string_view kNamePrefix = "lanehop-replay-data-";

 private:
  ReplayDataDir(std::filesystem::path path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}

  std::filesystem::path path_;
  int lockFd_ = -1;     // the folder itself, locked while this run uses it
  bool armed_ = false;  // the ending signals remove this folder
};

}  // namespace app
