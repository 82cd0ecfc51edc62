// lanehop: the program. Parses the command line and runs the game.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/core/Core.h"
#include "engine/core/Version.h"

int main(int argc, char** argv) {
  CLI::App cli{"lanehop: hop across endless lanes of roads, grass, water and rails"};
  double seconds = 3.0;
  int frames = -1;
  std::uint32_t seed = 0;
  std::string dataDir;
  bool headless = false;
  cli.set_version_flag("--version", std::string("lanehop ") + engine::kVersion);
  cli.add_flag("--headless", headless, "Run without a window");
  cli.add_option("--seconds", seconds, "Run for this many seconds of virtual time, then quit");
  cli.add_option("--frames", frames, "Run this many frames, then quit");
  cli.add_option("--seed", seed, "Seed of the random generator");
  cli.add_option("--data-dir", dataDir, "Folder for saves and preferences (default: $LANEHOP_DATA_DIR or XDG)");
  CLI11_PARSE(cli, argc, argv);

  engine::WorldOptions options;
  options.dataDir = engine::ResolveDataDir(dataDir);
  options.seed = seed;
  engine::World world(options);
  world.log.OpenFile(engine::ResolveStateDir() / "lanehop.log");
  engine::Log::Info(std::string("lanehop ") + engine::kVersion + ", data in " + world.DataDir().string());
  world.RegisterScene("Empty", [](engine::World&) {});
  world.OpenScene("Empty");
  engine::Log::Info("No window yet: running an empty scene headless");
  if (frames >= 0) {
    world.RunFrames(frames);
  } else {
    world.RunSeconds(seconds);
  }
  engine::Log::Info("Done after " + std::to_string(world.time.frameCount) + " frames");
  return 0;
}
