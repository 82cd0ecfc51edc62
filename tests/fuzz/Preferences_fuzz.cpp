// The preferences file, as any bytes a disk or a hand edit can leave.
// Promises: opening never crashes; the file itself is never lost (it stays, or
// a corrupt one is kept aside byte for byte); what was read saves and reopens
// to the same file again, so no value drifts or drops across restarts.
#include <filesystem>
#include <string>

#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
constexpr const char* kFileName = "preferences.json";

// Opens `file`, then saves what was read (a change undone marks the store as changed).
void OpenAndSave(const std::filesystem::path& file) {
  engine::PreferenceStore store;
  store.Open(file);
  store.SetInt("\x01probe", 0);
  store.DeleteKey("\x01probe");
  store.Save();
}

// True if some file of `dir` holds exactly `bytes`.
bool KeptSomewhere(const std::filesystem::path& dir, std::string_view bytes) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file() && fuzz::ReadBytes(entry.path()) == bytes) return true;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TheWorld();  // warnings go to its log, not to the terminal
  const std::string_view input = fuzz::AsText(data, size);
  const std::filesystem::path dir = fuzz::FreshDir("preferences");
  const std::filesystem::path file = dir / kFileName;
  fuzz::WriteBytes(file, input);

  {
    engine::PreferenceStore store;
    store.Open(file);
    FUZZ_CHECK(KeptSomewhere(dir, input), "the file read was lost");
  }

  OpenAndSave(file);
  const std::string first = fuzz::ReadBytes(file);
  FUZZ_CHECK(std::filesystem::is_regular_file(file), "saving left no file");
  OpenAndSave(file);
  const std::string second = fuzz::ReadBytes(file);
  FUZZ_CHECK(first == second, "a saved file reads back to other values:\n" + first + "\n--- then ---\n" + second);
  return 0;
}
