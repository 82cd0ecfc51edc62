#pragma once
// A headless world for tests: a fresh data directory, a virtual clock of
// 60 frames a second, and the log captured for assertions.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Core.h"

namespace testing_support {

// A file a test reads back whole: the game's own caps are not what is tested there.
inline std::optional<std::string> ReadBack(const std::filesystem::path& path) {
  return engine::ReadFile(path, std::uint64_t{1} << 32);
}

// A temporary folder removed when the object goes.
class TempDir {
 public:
  TempDir();
  explicit TempDir(const std::filesystem::path& root);  // under `root` rather than the tests' folder
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() { MakeWorld(); }
  // Closes the world while the test's own fields are still alive.
  void TearDown() override { world_->Shutdown(); }
  // A new world over the same data directory, as after a restart of the game.
  void Restart() {
    world_.reset();
    MakeWorld();
  }
  engine::World& World() { return *world_; }
  const std::filesystem::path& DataDir() const { return dir_.Path(); }
  bool Logged(std::string_view fragment, engine::LogLevel level = engine::LogLevel::Warning) const {
    return world_->log.Contains(fragment, level);
  }

  engine::WorldOptions options;

 private:
  void MakeWorld() {
    options.dataDir = dir_.Path();
    options.echoLog = false;
    options.captureLog = true;
    world_ = std::make_unique<engine::World>(options);
  }
  TempDir dir_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
