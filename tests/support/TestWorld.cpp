/*
 * Makes a uniquely named folder for each object and deletes it, contents included, on destruction.
 */
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

namespace {
std::filesystem::path TestsFolder() {
  const char* base = std::getenv("LANEHOP_TEST_TMP");
  // A variable set but empty counts as unset.
  return base && *base ? base : std::filesystem::temp_directory_path();
}
}  // namespace

TempDir::TempDir() : TempDir(TestsFolder()) {}

TempDir::TempDir(const std::filesystem::path& root) {
  std::filesystem::create_directories(root);
  std::string pattern = (root / "lanehop-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so path_ is taken only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // With ec, a failed removal is ignored; a throwing destructor would end the test run.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
