#pragma once
// What the loader harnesses share: a scratch folder of this process, a world
// to load into, and a check that stops the run the way a sanitizer does, so
// libFuzzer keeps the input that broke a promise.
//
// Each harness is one libFuzzer entry point (LLVMFuzzerTestOneInput). With
// clang it is a fuzzer; with any compiler it links CorpusMain.cpp and replays
// its stored corpus as a test.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace fuzz {

// A folder of this process's own ($LANEHOP_TEST_TMP, else $TMPDIR, else /tmp),
// removed when the process ends normally.
const std::filesystem::path& ScratchDir();
// An empty folder `name` under ScratchDir(), emptied again at each call.
std::filesystem::path FreshDir(std::string_view name);
// A headless world whose data directory is FreshDir("data") at first use; its log goes nowhere.
engine::World& TheWorld();

void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);

[[noreturn]] void Fail(const char* file, int line, const char* what, std::string_view detail);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

// A broken promise: the input is reported as a crash.
#define FUZZ_CHECK(condition, detail) \
  ((condition) ? static_cast<void>(0) : ::fuzz::Fail(__FILE__, __LINE__, #condition, (detail)))
