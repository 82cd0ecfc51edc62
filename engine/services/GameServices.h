#pragma once
// The game-services client of one world: activation, sign-in with a status
// callback, achievement progress, leaderboard scores and the service's own
// achievements and leaderboard screens.
//
// The game never waits for an answer: every callback is called later, on the
// main thread, at a later frame than the call (never inside it). What is
// stored and how progress counts is the provider's business; the one provider
// keeps its data locally in SQLite in the data directory. When the provider is
// unavailable (no database, LANEHOP_SERVICES=offline) sign-in reports an
// internal error and reports fail; the game plays on.
//
// The screens are drawn by the game: asking to show one raises an event that
// the game's screen listens to.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"

namespace engine {

class World;

enum class SignInStatus { Success, InternalError, Canceled };
// The status as the client names it: "Success", "InternalError", "Canceled".
const char* SignInStatusName(SignInStatus status);

class GameServices final : public Subsystem {
 public:
  explicit GameServices(World& world);
  ~GameServices() override;

  // The current world's client, made on first use.
  static GameServices& Current();

  void Activate();  // becomes the active client; opens the store once per run
  void Authenticate(std::function<void(SignInStatus)> callback);
  bool IsAuthenticated() const;
  void ReportProgress(std::string_view achievementId, double progress, std::function<void(bool)> callback = {});
  void ReportScore(std::int64_t score, std::string_view leaderboardId, std::function<void(bool)> callback = {});
  void ShowAchievementsUI();
  void ShowLeaderboardUI();

  Event<> onShowAchievements;  // the game opens its achievements screen
  Event<> onShowLeaderboard;   // the game opens its leaderboard screen
};

}  // namespace engine
