#pragma once
// The command line of lanehop, parsed into plain settings. Parsing never opens
// a window: --help and --version are answered here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A key pressed at a moment of the run (virtual seconds), for scripted runs.
struct ScriptedPress {
  std::string key;  // a key name, as shown to players ("W", "Up Arrow", "Space")
  double atSeconds = 0.0;
};

// The longest run the command line accepts, in seconds (about 11.5 days), and
// in frames of the virtual clock's 60 a second.
inline constexpr double kMaxRunSeconds = 1e6;
inline constexpr int kMaxRunFrames = 60'000'000;

struct LaunchOptions {
  bool headless = false;
  int frames = -1;        // -1: no limit (headless: --seconds or 3 s)
  double seconds = -1.0;  // -1: no limit; both are finite and at most kMaxRunSeconds of play
  std::optional<std::uint32_t> seed;
  std::string scene;             // empty: "MainMenu" if registered, else "Playground"
  std::string shadows = "auto";  // "auto" (what this machine affords), "off", "low", "medium" or "high"
  std::string screenshot;
  std::string dataDir;
  std::string device = "desktop";
  std::string audioOut;
  bool fullscreen = false;
  std::vector<ScriptedPress> presses;
  bool printHash = false;
  bool verbose = false;       // debug lines in the log too
  bool bot = false;           // the autoplay bot plays every player
  std::string record;         // write a replay of the run to this file
  std::string replay;         // play this replay back instead of a new run
  double replaySpeed = -1.0;  // -1: the recorded pace in a window, as fast as it goes headless

  bool Offscreen() const { return !screenshot.empty(); }
  bool Windowless() const { return headless && screenshot.empty(); }
};

struct ParseResult {
  LaunchOptions options;
  bool exit = false;  // --help, --version or an error: print `message` and leave
  int exitCode = 0;
  std::string message;
};

ParseResult ParseLaunchOptions(int argc, const char* const* argv);

}  // namespace app
