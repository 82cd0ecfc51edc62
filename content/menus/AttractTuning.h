#pragma once
// The main menu's attract play, in one place: when it begins, how the menu
// steps aside and how soon a lost run begins again. Content builds the menu
// from it; tests read it.
namespace content {

struct AttractTuning {
  float idleSeconds = 30.0f;     // real seconds on the main menu without any input
  float menuFadeSeconds = 0.6f;  // real seconds the menu takes to fade out of the way
  float stickDeadZone = 0.5f;    // a gamepad stick or trigger moved less far is not input
  float restartSeconds = 1.5f;   // real seconds the view rests on a lost run before a new one
};

inline constexpr AttractTuning kAttractTuning{};

}  // namespace content
