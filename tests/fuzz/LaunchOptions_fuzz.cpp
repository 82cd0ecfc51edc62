// The command line: the input is its arguments, separated by NUL bytes.
// Promises: parsing never crashes; it either asks to leave (exit code 0 for
// --help and --version, 2 for a usage error, with a message) or gives options
// within their limits: run lengths finite and bounded, presses of known keys at
// finite moments that are not negative.
#include <cmath>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "engine/input/InputDevices.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
constexpr std::size_t kMaxArguments = 64;

void CheckOptions(const app::LaunchOptions& o, const std::string& line) {
  FUZZ_CHECK(o.frames >= -1 && o.frames <= app::kMaxRunFrames, line);
  FUZZ_CHECK(o.seconds == -1.0 || (std::isfinite(o.seconds) && o.seconds >= 0.0 && o.seconds <= app::kMaxRunSeconds),
             line);
  for (const auto& press : o.presses) {
    FUZZ_CHECK(std::isfinite(press.atSeconds) && press.atSeconds >= 0.0, line);
    FUZZ_CHECK(engine::KeyFromName(press.key) != engine::Key::Unknown, line);
  }
  FUZZ_CHECK(o.audioOut.empty() || o.headless || o.Offscreen(), line);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  std::vector<std::string> args{"lanehop"};
  std::size_t start = 0;
  while (start < input.size() && args.size() < kMaxArguments) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    args.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  std::string line;
  for (const auto& a : args) {
    argv.push_back(a.c_str());
    line += "[" + a + "] ";
  }
  const app::ParseResult result = app::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data());
  if (result.exit) {
    FUZZ_CHECK(result.exitCode == 0 || result.exitCode == 2, line);
    FUZZ_CHECK(!result.message.empty(), line);
  } else {
    CheckOptions(result.options, line);
  }
  return 0;
}
