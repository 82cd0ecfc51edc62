#pragma once
// The match's tuning, in one place for the code and the tests.
#include <cstdint>

namespace content::match {

// The music climbs at these leading scores (forward cells). A good player
// hops forward about once a second on average between the traffic, so layer 2
// comes within the first half minute and layer 4 after about two minutes.
inline constexpr std::int32_t kScoreToPlayLayer2 = 20;
inline constexpr std::int32_t kScoreToPlayLayer3 = 50;
inline constexpr std::int32_t kScoreToPlayLayer4 = 100;

// The leader's score label is drawn this much larger.
inline constexpr float kLeaderTextScale = 1.6f;

// In a two-player match a player who is out keeps their score on show, faded to this opacity.
inline constexpr float kOutScoreAlpha = 0.4f;

// A death is shown for this long (real seconds) before the game-over screen
// comes in; what is left of the character stays a little longer.
inline constexpr float kDeathRevealSeconds = 0.5f;
inline constexpr float kRemainsSeconds = 1.2f;

}  // namespace content::match
