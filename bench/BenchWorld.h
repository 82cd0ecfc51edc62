#pragma once
// The options every benchmark's world starts from: a shared scratch data
// folder and a quiet log, so that what is measured is the frame, not the echo.
#include <filesystem>

#include "engine/core/World.h"

namespace bench {

inline engine::WorldOptions QuietWorldOptions() {
  engine::WorldOptions o;
  o.dataDir = std::filesystem::temp_directory_path() / "lanehop-bench";
  o.echoLog = false;
  return o;
}

}  // namespace bench
