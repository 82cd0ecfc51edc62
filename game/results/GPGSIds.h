#pragma once
// The identifiers of the game's achievements and leaderboard at the game
// services. Never instantiated. The values are the game's own: the local
// provider keeps its records under them, so they must never change.

class GPGSIds {
 public:
  GPGSIds() = delete;

  static constexpr const char* achievement_welcome_to_the_jungle = "achievement_welcome_to_the_jungle";
  static constexpr const char* achievement_eternal_rivals = "achievement_eternal_rivals";
  static constexpr const char* leaderboard_brumble_board = "leaderboard_brumble_board";
  static constexpr const char* achievement_step_by_step = "achievement_step_by_step";
};
