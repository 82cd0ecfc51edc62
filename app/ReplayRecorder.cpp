/*
 * Builds a ReplayFile in memory while the game runs. Within a frame, ProcessInput opens the record
 * with the frame's time and any change of screen or focus, Consumed adds the input events the tape
 * reports, and EndFrame closes it with the state hash. They share recording_, which is set while a
 * frame is open, so events reported outside one are ignored. Once a cap sets full_, no later frame
 * is opened, though EndFrame goes on hashing.
 */
#include "app/ReplayRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "app/ReplayLimits.h"
#include "app/StateHash.h"
#include "engine/core/Core.h"
#include "engine/input/InputSystem.h"

namespace app {

namespace {
// A difference in one of these fields is what makes ProcessInput write a screen record.
bool SameScreen(const engine::ScreenState& a, const engine::ScreenState& b) {
  return a.width == b.width && a.height == b.height && a.safeArea == b.safeArea && a.orientation == b.orientation &&
         a.refreshRate == b.refreshRate && a.isMobile == b.isMobile && a.dpi == b.dpi;
}

// Compares bits rather than values, so 0.0 and -0.0 stay apart and a run of frame times gives back
// exactly the double that was measured.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Files the game does not read back: temporary ones, corrupt ones kept aside.
bool Kept(const std::string& name) {
  // ".corrupt" rules a name out wherever it stands, as in "a.corrupt.1"; ".tmp" and ".part" count
  // at the end alone.
  return ReplayFile::IsPlainFileName(name) && name.find(".corrupt") == std::string::npos && !name.ends_with(".tmp") &&
         !name.ends_with(".part") && name != engine::kDataFolderLockName;
}
}  // namespace

ReplayRecorder::~ReplayRecorder() {
  // The input system holds a plain pointer to its tape, which would dangle after this. It may not
  // exist, and its tape may by now be another one, which must stay.
  if (auto* input = world_.FindSubsystem<engine::InputSystem>(); input && input->Tape() == this)
    input->SetTape(nullptr);
}

void ReplayRecorder::Start(ReplayHeader header) {
  file_ = {};
  file_.header = std::move(header);
  // Appends to the header's file list, so the header has to be in place already.
  SnapshotDataDir();
  // A screen and focus that differ from a fresh world's are the first records.
  screen_ = engine::ScreenState{};
  focused_ = true;
  world_.GetSubsystem<engine::InputSystem>().SetTape(this);
  started_ = true;
}

void ReplayRecorder::SnapshotDataDir() {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(world_.DataDir(), ec)) {
    if (entry.is_regular_file(ec) && Kept(entry.path().filename().string())) files.push_back(entry.path());
  }
  // Directory order is unspecified. Sorting gives the same files the same order, and settles which
  // are left out at a cap.
  std::sort(files.begin(), files.end());
  std::uint64_t total = 0;
  for (const auto& path : files) {
    if (file_.header.dataFiles.size() == ReplayLimits::kMaxDataFiles) {
      engine::Log::Warning(
          fmt::format("Recording: the data directory holds more than {} files; the replay keeps only "
                      "part of it and may play otherwise",
                      ReplayLimits::kMaxDataFiles));
      break;
    }
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    if (sizeError) continue;
    // Added before the file is read, so one skipped further down still counts. After 5 MiB, a file
    // of 4 MiB brings the total to 9 and ends the snapshot; exactly 8 would fit.
    total += size;
    if (total > ReplayLimits::kMaxDataBytes) {
      engine::Log::Warning(
          fmt::format("Recording: the data directory holds more than {} MiB; the replay keeps only "
                      "part of it and may play otherwise",
                      ReplayLimits::kMaxDataBytes >> 20));
      break;
    }
    auto bytes = engine::ReadFile(path, ReplayLimits::kMaxDataBytes);
    // A file whose size changed since it was measured is left out, as the total no longer matches
    // it.
    if (!bytes || bytes->size() != size) continue;
    file_.header.dataFiles.emplace_back(path.filename().string(), std::move(*bytes));
  }
}

// Time is checked with the coming frame added: at 10799.5 s recorded, a frame of 0.5 s still fits
// the 10800, one of 0.6 s does not.
bool ReplayRecorder::Full(double frameSeconds) const {
  return file_.header.frames == ReplayLimits::kMaxFrames || file_.events.size() == ReplayLimits::kMaxRecords ||
         frameSeconds > ReplayLimits::kMaxFrameSeconds || recordedSeconds_ + frameSeconds > ReplayLimits::kMaxSeconds;
}

void ReplayRecorder::StopAtCap() {
  full_ = true;
  engine::Log::Warning(fmt::format(
      "Recording: the replay is full ({} frames, {} input records, {:.0f} s; a replay holds at most {} frames, {} "
      "records and {:.0f} s); the rest of the run is not recorded",
      file_.header.frames, file_.events.size(), recordedSeconds_, ReplayLimits::kMaxFrames, ReplayLimits::kMaxRecords,
      ReplayLimits::kMaxSeconds));
}

void ReplayRecorder::ProcessInput() {
  if (!started_ || full_) return;
  const double seconds = world_.time.realDeltaTime;
  if (Full(seconds)) return StopAtCap();  // the replay ends with the last whole frame before the cap
  recording_ = true;
  const std::uint64_t frame = world_.time.frameCount;
  // The frame's number doubles as the number of frames, so recording must begin with the world's
  // frame 1.
  file_.header.frames = frame;
  recordedSeconds_ += seconds;
  // Equal neighbouring times share one run: three frames of the same time and one of another make
  // two runs, with counts 3 and 1.
  if (!file_.deltas.empty() && SameBits(file_.deltas.back().seconds, seconds)) {
    ++file_.deltas.back().count;
  } else {
    file_.deltas.push_back({seconds, 1});
  }
  if (!SameScreen(world_.screen, screen_)) {
    screen_ = world_.screen;
    file_.events.push_back({.frame = frame, .kind = ReplayEvent::Kind::Screen, .screen = screen_});
  }
  if (world_.application.hasFocus != focused_) {
    focused_ = world_.application.hasFocus;
    file_.events.push_back({.frame = frame, .kind = ReplayEvent::Kind::Focus, .down = focused_});
  }
}

void ReplayRecorder::Consumed(const engine::InputEventRecord& e) {
  if (!recording_) return;
  if (file_.events.size() == ReplayLimits::kMaxRecords) {
    // This frame's records cannot all be kept: the replay ends with the frame before it.
    DropFrame();
    return StopAtCap();
  }
  ReplayEvent r{.frame = world_.time.frameCount,
                .kind = ReplayEvent::Kind::Input,
                .input = e.kind,
                .code = e.code,
                .down = e.down,
                .device = e.device,
                .value = e.value};
  // Texts are kept for these two kinds, the same ones for which the player looks a text up.
  if (e.kind == engine::InputEventKind::PadAdded || e.kind == engine::InputEventKind::ControlWrite) {
    r.text = TextIndex(e.text);
  }
  file_.events.push_back(r);
}

void ReplayRecorder::EndFrame() {
  if (!started_) return;
  lastHash_ = StateHash(world_);
  // Frames after a cap still update lastHash_, but endHash must stay that of the last recorded
  // frame.
  if (recording_) file_.header.endHash = lastHash_;
  recording_ = false;
}

void ReplayRecorder::DropFrame() {
  const std::uint64_t frame = file_.header.frames;
  // Takes the frame's screen and focus records too, as they carry its number. screen_ and focused_
  // are not rolled back, so recording cannot go on after this.
  std::erase_if(file_.events, [frame](const ReplayEvent& e) { return e.frame == frame; });
  ReplayDeltaRun& last = file_.deltas.back();
  recordedSeconds_ -= last.seconds;
  // An empty run must go: the player counts a frame before comparing, so it would never get past a
  // count of 0.
  if (--last.count == 0) file_.deltas.pop_back();
  file_.header.frames = frame - 1;
  recording_ = false;
  // endHash stays that of the frame before, the last one kept
}

// Gives equal texts one index: a first text gets 0, a different one 1, and the first again 0.
std::uint32_t ReplayRecorder::TextIndex(std::string_view text) {
  for (std::size_t i = 0; i < file_.texts.size(); ++i) {
    if (file_.texts[i] == text) return static_cast<std::uint32_t>(i);
  }
  file_.texts.emplace_back(text);
  return static_cast<std::uint32_t>(file_.texts.size() - 1);
}

}  // namespace app
