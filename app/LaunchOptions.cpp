#include "app/LaunchOptions.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/ReplayLimits.h"
#include "engine/core/Version.h"
#include "engine/input/InputDevices.h"

namespace app {

namespace {

// Run lengths: a number from 0 up to a limit. CLI11 would take "inf", "nan" or
// 1e12 as a double and hand it on, where a seconds-to-frames conversion
// overflows or a NaN quietly reads as "no limit".
CLI::Validator RunLength(double limit, const char* unit) {
  return CLI::Validator(
      [limit, unit](std::string& text) -> std::string {
        // The number first, then its sign: " -5" is negative too.
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0') return std::string();  // not a number: the conversion says so
        if (std::signbit(value) && value != 0.0) return "must be 0 or more, not " + text;
        if (!std::isfinite(value)) return "must be a finite number, not " + text;
        if (value > limit) return fmt::format("must be at most {:.0f} {}, not {}", limit, unit, text);
        return std::string();
      },
      "0 TO " + fmt::format("{:.0f}", limit));
}

// A key by its name in any case ("escape", "up arrow"); Key::Unknown if none has it.
engine::Key KeyNamedIgnoringCase(std::string_view name) {
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k) {
    const std::string_view candidate = engine::KeyName(static_cast<engine::Key>(k));
    if (candidate.size() == name.size() &&
        std::equal(name.begin(), name.end(), candidate.begin(), [&](char a, char b) { return lower(a) == lower(b); }))
      return static_cast<engine::Key>(k);
  }
  return engine::Key::Unknown;
}

// Every key's name, for --help.
std::string KeyNames() {
  std::string names;
  for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k) {
    if (!names.empty()) names += ", ";
    names += engine::KeyName(static_cast<engine::Key>(k));
  }
  return names;
}

// A finite speed between the replay's slowest and fastest: a tiny one would make
// a frame's wait longer than a clock can count.
CLI::Validator ReplaySpeed() {
  using Limits = ReplayLimits;
  return CLI::Validator(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0') return std::string();  // not a number: the conversion says so
        if (!(value >= Limits::kMinSpeed && value <= Limits::kMaxSpeed)) {
          return fmt::format("must be from {} to {}, not {}", Limits::kMinSpeed, Limits::kMaxSpeed, text);
        }
        return std::string();
      },
      fmt::format("{} TO {}", Limits::kMinSpeed, Limits::kMaxSpeed));
}

// "W@0.5" -> press W half a second into the run.
bool ParsePress(const std::string& text, ScriptedPress& out) {
  const auto at = text.rfind('@');
  if (at == std::string::npos || at == 0) return false;
  try {
    std::size_t used = 0;
    out.atSeconds = std::stod(text.substr(at + 1), &used);
    if (used != text.size() - at - 1 || !std::isfinite(out.atSeconds) || out.atSeconds < 0.0) return false;
  } catch (const std::exception&) {
    return false;
  }
  const engine::Key key = KeyNamedIgnoringCase(std::string_view(text).substr(0, at));
  out.key = engine::KeyName(key);  // as the input layer names it
  return key != engine::Key::Unknown;
}

}  // namespace

ParseResult ParseLaunchOptions(int argc, const char* const* argv) {
  ParseResult result;
  LaunchOptions& o = result.options;
  CLI::App cli{"lanehop: hop across endless lanes of roads, grass, water and rails"};
  cli.name("lanehop");
  cli.set_version_flag("--version", std::string("lanehop ") + engine::kVersion);
  std::uint32_t seed = 0;
  std::vector<std::string> presses;
  cli.add_flag("--headless", o.headless, "Run without a window, on a virtual clock of 60 frames a second");
  cli.add_option("--frames", o.frames, "Run this many frames, then quit")->check(RunLength(kMaxRunFrames, "frames"));
  cli.add_option("--seconds", o.seconds,
                 "Run this many seconds, then quit (headless: 3 unless --frames; a screenshot is of the last)")
      ->check(RunLength(kMaxRunSeconds, "seconds"));
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator");
  auto* sceneOption = cli.add_option("--scene", o.scene, "Start in this scene instead of the main menu");
  cli.add_option("--screenshot", o.screenshot,
                 "Render offscreen (no display needed) and write a PNG after --frames frames or --seconds "
                 "(30 frames unless given)");
  cli.add_option("--shadows", o.shadows, "Shadow quality (auto: what this machine's GL renderer affords)")
      ->check(CLI::IsMember({"auto", "off", "low", "medium", "high"}));
  cli.add_option("--data-dir", o.dataDir, "Folder for saves and preferences (default: $LANEHOP_DATA_DIR or XDG)");
  cli.add_option("--device", o.device, "Screen of a simulated device")
      ->check(CLI::IsMember({"desktop", "phone", "phone-notch"}));
  cli.add_option("--audio-out", o.audioOut, "Write the sound to this WAV file instead of playing it");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in desktop fullscreen (F11 toggles)");
  cli.add_option(
      "--press", presses,
      "Press a key at a moment of the run, as KEY@SECONDS (repeatable; names in any case: " + KeyNames() + ")");
  cli.add_flag("--print-hash", o.printHash, "Print a hash of the world's state when the run ends");
  cli.add_flag("--verbose", o.verbose, "Write debug lines to the log too");
  cli.add_flag("--bot", o.bot, "Let the autoplay bot play every player (it presses replay at game over)");
  cli.add_option("--record", o.record, "Write a replay of the run to this file");
  auto* replay = cli.add_option("--replay", o.replay, "Play a replay back (its seed, scene, device and input)");
  cli.add_option("--replay-speed", o.replaySpeed, "Replay at this multiple of the recorded pace")
      ->check(ReplaySpeed())
      ->needs(replay);
  for (const char* own : {"--record", "--seed", "--scene", "--device", "--press", "--bot"}) replay->excludes(own);
  // An empty value ("--record ''") is a slip, never the same as leaving the option out.
  const CLI::Validator notEmpty([](std::string& text) { return text.empty() ? "must not be empty" : std::string(); },
                                "", "NOT EMPTY");
  for (CLI::Option* option : cli.get_options()) {
    if (option->get_items_expected_min() > 0 && option != sceneOption) option->check(notEmpty);  // --scene: below
  }
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    result.exitCode = cli.exit(e, out, err);
    result.message = out.str() + err.str();
    result.exit = true;
    if (result.exitCode != 0) result.exitCode = 2;  // a usage error
    return result;
  }
  if (*seedOption) o.seed = seed;
  if (*sceneOption && o.scene.empty()) {
    result.exit = true;
    result.exitCode = 2;
    result.message = "--scene: give the name of a scene\nRun with --help for more information.\n";
    return result;
  }
  for (const auto& p : presses) {
    ScriptedPress press;
    if (!ParsePress(p, press)) {
      result.exit = true;
      result.exitCode = 2;
      result.message = "--press: '" + p +
                       "' is not KEY@SECONDS with a key's name (for example W@0.5 or \"Up Arrow@1\")\nRun with --help "
                       "for more information.\n";
      return result;
    }
    o.presses.push_back(press);
  }
  if (!o.audioOut.empty() && !o.headless && o.screenshot.empty()) {
    result.exit = true;
    result.exitCode = 2;
    result.message = "--audio-out needs --headless (a windowed run plays its sound)\n";
    return result;
  }
  return result;
}

}  // namespace app
