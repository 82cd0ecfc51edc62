#pragma once
// A recorded run, as kept in a replay file: what it started from, the real time
// each frame was given and the input events each frame's input step carried
// out, in order. Enough to play the run again exactly: the world's seed and
// local clock, the screen, and the data files the game read at the start.
//
// The file is text: one line of JSON (the header), then the body, one record a
// line. The header names the body's length and FNV-1a hash, so that a file cut
// short or changed anywhere is refused whole, never played in part. It is read
// as a stream, within the caps of ReplayLimits: never more in memory than they allow.
//   t DT N         N frames of DT real seconds each
//   @F             the records below are of frame F (1 is the first)
//   s W H X Y SW SH O R M D   the screen became this before the frame
//   a F            the window's focus became F (0 or 1) before the frame
//   k KEY D        a key (engine::Key) went down (D 1) or up
//   pa DEV T       a gamepad came, named by the header's text T
//   pr DEV         a gamepad went
//   pb DEV B D     a gamepad button
//   px DEV A V     a gamepad axis took the value V
//   c T X Y        the virtual control of path T was written (X, Y)
//   fl             the window lost the keyboard
//   p ID PH X Y    a pointer (engine::PointerPhase PH) at (X, Y)
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/input/InputTape.h"

namespace app {

struct ReplayHeader {
  std::string game;  // the version of lanehop that recorded it
  std::uint32_t seed = 0;
  std::int64_t clockEpochMs = 0;
  std::string device = "desktop";
  std::string scene;
  std::uint64_t frames = 0;
  std::uint64_t endHash = 0;  // the state hash after the last frame
  // The data directory's files at the start, by name (preferences, saves, services).
  std::vector<std::pair<std::string, std::string>> dataFiles;
};

// One record of a frame. Screen and Focus happen before the frame; the rest in its input step.
struct ReplayEvent {
  enum class Kind : std::uint8_t { Screen, Focus, Input };
  std::uint64_t frame = 0;
  Kind kind = Kind::Input;
  engine::InputEventKind input = engine::InputEventKind::Key;
  std::uint8_t code = 0;
  bool down = false;  // also the focus
  int device = 0;
  engine::Vec2 value{0.0f};
  std::uint32_t text = 0;  // an index into the texts
  engine::ScreenState screen;
};

struct ReplayDeltaRun {
  double seconds = 0.0;
  std::uint64_t count = 0;
};

class ReplayFile {
 public:
  static constexpr int kFormatVersion = 1;

  ReplayHeader header;
  std::vector<ReplayDeltaRun> deltas;  // their counts add up to header.frames
  std::vector<ReplayEvent> events;     // by frame, in the order they happened
  std::vector<std::string> texts;      // gamepad names and control paths

  std::string Serialize() const;
  // The whole file, checked: on any fault nothing, and `error` says what is wrong
  // (a cap it would pass, by name). `in` is read twice: first the body's length and
  // hash, then its records, so that a damaged file is called damaged.
  static std::optional<ReplayFile> Read(std::istream& in, std::string& error);
  static std::optional<ReplayFile> Parse(std::string_view text, std::string& error);
  // A data file's name that is safe to write in a folder: letters, digits, '.', '-' and '_', not
  // leading '.', and short enough that its temporary file's name fits too.
  static bool IsPlainFileName(std::string_view name);
};

}  // namespace app
