/*
 * Replays a recorded run in a headless world and turns what the game reported into a verdict.
 * CheckReplay loads the file, builds the world from the replay's own options and device, then
 * feeds it the recorded frames one by one, with ReportWatch reading the new service calls after
 * each. The verdict is accepted only if the replay finishes properly and a score was seen for the
 * wanted leaderboard. ToJson and FromJson carry the verdict as text, so their keys and types must
 * change together.
 */
#include "server/ReplayCheck.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/DeviceProfile.h"
#include "app/LaunchOptions.h"
#include "app/ReplayPlayer.h"
#include "app/ReplaySession.h"
#include "content/Content.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Core.h"
#include "engine/services/GameServices.h"

namespace server {

std::string ReplayVerdict::ToJson() const {
  nlohmann::json j = {{"ok", ok},
                      {"reason", reason},
                      {"score", score},
                      {"scoreFrame", scoreFrame},
                      {"seed", seed},
                      {"clockEpochMs", clockEpochMs},
                      {"frames", frames},
                      {"progress", progress}};
  return j.dump();
}

// A missing key, a wrong type or text that is not JSON makes at(), get() or parse() throw, and the
// caller gets nullopt rather than a half-filled verdict.
std::optional<ReplayVerdict> ReplayVerdict::FromJson(const std::string& text) {
  try {
    const auto j = nlohmann::json::parse(text);
    ReplayVerdict v;
    v.ok = j.at("ok").get<bool>();
    v.reason = j.at("reason").get<std::string>();
    v.score = j.at("score").get<std::int64_t>();
    v.scoreFrame = j.at("scoreFrame").get<std::uint64_t>();
    v.seed = j.at("seed").get<std::uint32_t>();
    v.clockEpochMs = j.at("clockEpochMs").get<std::int64_t>();
    v.frames = j.at("frames").get<std::uint64_t>();
    // Each pair travels as a two-element array, [achievement, progress].
    v.progress = j.at("progress").get<std::vector<std::pair<std::string, double>>>();
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

namespace {

// Leaves ok false and the numbers at zero, even when the seed is already known, so a refusal
// carries nothing but its reason.
ReplayVerdict Refused(std::string reason) {
  ReplayVerdict v;
  v.reason = std::move(reason);
  return v;
}

// What the replayed game has reported since the last look.
struct ReportWatch {
  std::uint64_t seen = 0;  // calls looked at
  // Kept apart from the score, because a reported score of 0 still counts as a finished match.
  bool scored = false;
  std::int64_t score = 0;
  std::uint64_t scoreFrame = 0;
  std::vector<std::pair<std::string, double>> progress;

  // Must run after every frame: the frame passed in is recorded as the score's frame, and calls
  // that have dropped off the list before a look are missed.
  void Look(const engine::GameServices& services, const std::string& leaderboardId, std::uint64_t frame) {
    // The list keeps only the latest calls: the new ones are its last (count - seen).
    const auto& requests = services.Requests();
    const std::uint64_t fresh = services.RequestCount() - seen;
    seen = services.RequestCount();
    // With 10 calls seen, 15 made and 100 kept, fresh is 5 and reading starts at index 95. If only
    // 3 are kept, min() cuts 5 to 3 and reading starts at 0; without it the subtraction would wrap
    // around.
    const std::size_t first = requests.size() - static_cast<std::size_t>(std::min<std::uint64_t>(fresh, requests.size()));
    for (std::size_t i = first; i < requests.size(); ++i) {
      const auto& r = requests[i];
      using Kind = engine::GameServices::RequestKind;
      if (r.kind == Kind::ReportScore && r.id == leaderboardId) {
        scored = true;
        // A later score overwrites an earlier one, even a higher one, and the cast drops any
        // fraction.
        score = static_cast<std::int64_t>(r.value);
        scoreFrame = frame;
      } else if (r.kind == Kind::ReportProgress) {
        auto it = std::find_if(progress.begin(), progress.end(), [&](const auto& p) { return p.first == r.id; });
        if (it == progress.end()) {
          progress.emplace_back(r.id, r.value);
        } else {
          // Progress keeps its highest value, so a later, lower report cannot take any back.
          it->second = std::max(it->second, r.value);
        }
      }
    }
  }
};

}  // namespace

ReplayVerdict CheckReplay(const std::filesystem::path& file, const std::string& leaderboardId) {
  app::LaunchOptions o;
  o.headless = true;
  o.replay = file.string();
  app::ReplaySession replay;
  std::string error;
  if (!replay.Load(o, error)) return Refused(error);
  const auto profile = app::FindDeviceProfile(replay.Device(o));
  if (!profile) return Refused(fmt::format("the replay names an unknown device '{}'", replay.Device(o)));
  engine::WorldOptions wo;
  wo.echoLog = false;
  // Fills in the seed and clock that the verdict copies below, so it must come before both those
  // copies and the world's construction.
  if (!replay.AdjustWorldOptions(wo, error)) return Refused(error);

  ReportWatch watch;
  ReplayVerdict verdict;
  verdict.seed = wo.seed;
  verdict.clockEpochMs = wo.clockEpochMs;
  {
    engine::World world(wo);
    app::ApplyDeviceProfile(*profile, world.screen);
    content::RegisterAll(world);
    const std::string scene = replay.Scene({});
    if (!world.HasScene(scene)) return Refused(fmt::format("the replay starts in a scene that does not exist: '{}'", scene));
    world.GetSubsystem<engine::AudioEngine>().OpenOutput("", false);
    replay.Attach(world, o, scene, wo.seed);
    world.OpenScene(scene);
    auto& services = world.GetSubsystem<engine::GameServices>();
    app::ReplayPlayer* player = replay.Player();
    // Calls made while the scene opened are picked up by the first look, since seen starts at 0.
    // Calls made during Shutdown are not looked at.
    while (player->HasFrame()) {
      world.Frame(player->NextFrame());
      watch.Look(services, leaderboardId, world.time.frameCount);
    }
    verdict.frames = world.time.frameCount;
    world.Shutdown();
    // The player belongs to the world: ask it how the replay ended while both are there.
    if (!replay.Finish(error)) return Refused(error);
  }
  // Tested after Finish, so a replay that ends wrongly is refused for that reason first.
  if (!watch.scored) return Refused("the replay finishes no match: its game never reported a score");
  verdict.ok = true;
  verdict.score = watch.score;
  verdict.scoreFrame = watch.scoreFrame;
  verdict.progress = std::move(watch.progress);
  return verdict;
}

}  // namespace server
