#pragma once
// What a replay may hold and cost, in one place: the reader refuses a file past
// any of them (naming the cap), the recorder stops before it would write one,
// and a program that plays strangers' replays headless reads the same numbers.
// Each is taken from what a real recording holds, with room to spare.
#include <cstddef>
#include <cstdint>

namespace app {

struct ReplayLimits {
  // The whole file.
  static constexpr std::uint64_t kMaxFileBytes = 256ull << 20;

  // The data folder a run starts from. The game writes ten names at most: the
  // preferences, the services database and its three side files, a gamepad
  // mapping file and four score saves; the longest of them has 20 characters.
  static constexpr std::uint64_t kMaxDataBytes = 8ull << 20;  // the files' bytes, in all
  static constexpr std::size_t kMaxDataFiles = 16;
  static constexpr std::size_t kMaxDataFileNameBytes = 64;

  // Gamepad names and control paths.
  static constexpr std::size_t kMaxTexts = 4096;
  static constexpr std::size_t kMaxTextBytes = 1024;

  // The header line: the data files in Base64 (four bytes for every three), the
  // texts, and a little for the rest.
  static constexpr std::uint64_t kMaxHeaderBytes =
      (kMaxDataBytes + 2) / 3 * 4 + kMaxTexts * kMaxTextBytes + (1ull << 20);
  // A header is one object whose "data" and "texts" hold plain values.
  static constexpr int kMaxHeaderNesting = 2;
  static constexpr std::size_t kMaxHeaderValues = kMaxTexts + 2 * kMaxDataFiles + 64;

  // One line of the body. The longest record, a screen of ten numbers, takes under 256.
  static constexpr std::size_t kMaxRecordLineBytes = 512;

  // Time. A window's frame is given at most kMaxFrameSeconds of real time while
  // it records (the slowest frame cap is one frame a second), and a recording
  // stops at kMaxSeconds of real time or kMaxFrames frames, whichever comes first.
  static constexpr double kMaxFrameSeconds = 1.0;
  static constexpr double kMaxSeconds = 3.0 * 3600.0;
  static constexpr std::uint64_t kMaxFrameRate = 240;  // frames a second a recording is sized for
  static constexpr std::uint64_t kMaxFrames = static_cast<std::uint64_t>(kMaxSeconds) * kMaxFrameRate;
  // Input records in all: a player holding a stick or dragging a finger for the whole run.
  static constexpr std::uint64_t kMaxRecords = 1'000'000;

  // --replay-speed: from a hundredth of the recorded pace to a thousand times it.
  static constexpr double kMinSpeed = 0.01;
  static constexpr double kMaxSpeed = 1000.0;
};

}  // namespace app
