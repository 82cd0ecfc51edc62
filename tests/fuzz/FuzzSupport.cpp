/*
 * Keeps the process's disk state under one folder named by its pid, built on first use and held in
 * a function-local static. Named subfolders are carved from it, and the one shared world keeps its
 * data in one of them. Failed checks print and abort, which skips static destructors, so the
 * folder then stays on disk.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/core/World.h"

namespace fuzz {

namespace {
std::filesystem::path BaseDir() {
  for (const char* name : {"LANEHOP_TEST_TMP", "TMPDIR"}) {
    // A variable set to an empty string counts as unset, so the next name is tried.
    if (const char* v = std::getenv(name); v && *v) return v;
  }
  return "/tmp";
}

struct Scratch {
  Scratch() {
    path = BaseDir() / ("lanehop-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    // An aborted process with the same pid may have left its folder behind.
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    // The error_code overload reports failure without throwing, which would terminate the program
    // from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};
}  // namespace

const std::filesystem::path& ScratchDir() {
  static Scratch scratch;
  return scratch.path;
}

std::filesystem::path FreshDir(std::string_view name) {
  const std::filesystem::path dir = ScratchDir() / name;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return dir;
}

engine::World& TheWorld() {
  // Made once and kept: a world per input would cost more than the loading.
  static std::unique_ptr<engine::World> world = [] {
    engine::WorldOptions options;
    // FreshDir finishes building the scratch static before this one, so at exit the world is
    // destroyed first and its folder removed after.
    options.dataDir = FreshDir("data");
    options.echoLog = false;
    return std::make_unique<engine::World>(options);
  }();
  return *world;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail(__FILE__, __LINE__, "cannot write the input file", file.string());
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  // A file that cannot be opened yields an empty string, just like an empty file.
  out << in.rdbuf();
  return std::move(out).str();
}

void Fail(const char* file, int line, const char* what, std::string_view detail) {
  // The precision bounds the print, as a string_view need not end in a NUL.
  std::fprintf(stderr, "%s:%d: broken promise: %s\n  %.*s\n", file, line, what, static_cast<int>(detail.size()),
               detail.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz
