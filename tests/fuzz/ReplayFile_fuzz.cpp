// A replay file, as any bytes a disk, a download or a hand edit can leave.
// Promises: reading never crashes; a file is taken whole or refused with a
// reason; a file taken writes back to a text that reads again to itself.
#include <string>

#include "app/ReplayFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto file = app::ReplayFile::Parse(fuzz::AsText(data, size), error);
  if (!file) {
    FUZZ_CHECK(!error.empty(), "a replay was refused without a reason");
    return 0;
  }
  FUZZ_CHECK(error.empty(), "a replay was taken with a reason to refuse it: " + error);
  std::uint64_t frames = 0;
  for (const auto& run : file->deltas) frames += run.count;
  FUZZ_CHECK(frames == file->header.frames, "the frame times do not cover the frames");
  for (const auto& e : file->events) FUZZ_CHECK(e.frame >= 1 && e.frame <= frames, "a record outside the frames");

  const std::string written = file->Serialize();
  const auto again = app::ReplayFile::Parse(written, error);
  FUZZ_CHECK(again.has_value(), "a replay written back does not read: " + error);
  FUZZ_CHECK(again->Serialize() == written, "a replay written back reads otherwise");
  return 0;
}
