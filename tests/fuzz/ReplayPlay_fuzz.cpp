// A replay's body, played: the first byte picks the scene, the device and the
// seed, and the rest is the body, with a header built around it (its length,
// hash and frame count), so that most inputs pass the checks a damaged file
// fails and reach the game. Promises: every accepted replay plays to its last
// frame without a crash, and twice alike.
#include <fmt/format.h>

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "app/DeviceProfile.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "content/Content.h"
#include "engine/core/Core.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Long enough for a hop, a death and a menu or two; more would only slow the search.
constexpr std::uint64_t kMostFrames = 300;
constexpr std::array<std::string_view, 3> kScenes{"MainMenu", "Gameplay-Single", "Gameplay-Multi"};
constexpr std::array<std::string_view, 3> kDevices{"desktop", "phone", "phone-notch"};

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// The frames the body's "t SECONDS COUNT" lines give, as the header must say.
std::uint64_t FramesOf(std::string_view body) {
  std::uint64_t frames = 0;
  for (std::size_t at = 0; at < body.size();) {
    std::size_t end = body.find('\n', at);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view line = body.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with("t ")) continue;
    const std::size_t space = line.rfind(' ');
    std::uint64_t count = 0;
    std::from_chars(line.data() + space + 1, line.data() + line.size(), count);
    frames += std::min(count, kMostFrames + 1);
  }
  return std::min(frames, kMostFrames + 1);  // more: refused for not covering the frames
}

std::string WithHeader(std::uint8_t choice, std::string_view body) {
  return fmt::format(
      "{{\"format\":\"lanehop-replay\",\"version\":1,\"game\":\"fuzz\",\"seed\":{},\"clockEpochMs\":0,"
      "\"device\":\"{}\",\"scene\":\"{}\",\"frames\":{},\"endHash\":\"0000000000000000\","
      "\"texts\":[\"Pad\",\"OnScreen/Swipe1\",\"OnScreen/Swipe2\"],\"data\":{{}},"
      "\"body\":{{\"bytes\":{},\"fnv1a64\":\"{:016x}\"}}}}\n{}",
      choice >> 4, kDevices[(choice >> 2) % kDevices.size()], kScenes[choice % 4 % kScenes.size()], FramesOf(body),
      body.size(), Fnv1a(body), body);
}

// Plays the replay in a fresh world as the game does; the state hash after its last frame.
std::uint64_t Play(const app::ReplayFile& file) {
  engine::World world({.dataDir = fuzz::FreshDir("play"), .seed = file.header.seed, .echoLog = false});
  app::ApplyDeviceProfile(*app::FindDeviceProfile(file.header.device), world.screen);
  content::RegisterAll(world);
  auto& player = world.GetSubsystem<app::ReplayPlayer>();
  player.Start(file, 0.0);
  world.OpenScene(file.header.scene);
  const std::uint64_t hash = player.PlayAll();
  FUZZ_CHECK(world.time.frameCount == file.header.frames,
             fmt::format("played {} frames of {}", world.time.frameCount, file.header.frames));
  world.Shutdown();
  return hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string error;
  const auto file = app::ReplayFile::Parse(WithHeader(data[0], fuzz::AsText(data + 1, size - 1)), error);
  if (!file) {
    FUZZ_CHECK(!error.empty(), "a replay was refused without a reason");
    return 0;
  }
  const std::uint64_t first = Play(*file);
  FUZZ_CHECK(Play(*file) == first, "a replay played twice ended in two states");
  return 0;
}
