#pragma once
// The characters' tuning, in one place: how a hop feels, where the players
// start, how the character is shaped for physics and for the looks.
#include "engine/core/Curve.h"
#include "engine/core/Math.h"

namespace content {

// A hop is snappy: 0.15 s along a height curve that rises from 0, peaks at
// `kHopPeak` in the middle of the hop and lands back at 0 (no visible step at
// the landing). The curve is the parabola 4·peak·t·(1 − t), which a cubic
// through its ends and its top reproduces exactly.
inline constexpr float kHopSeconds = 0.15f;
inline constexpr float kHopPeak = 0.45f;
inline engine::Curve HopCurve() {
  constexpr float slope = 4.0f * kHopPeak;
  return engine::Curve({{0.0f, 0.0f, slope, slope}, {0.5f, kHopPeak, 0.0f, 0.0f}, {1.0f, 0.0f, -slope, -slope}});
}

// The body: a 0.6 box, its origin at its middle, so that on a cell whose top
// is at `kCellTop` it rests at kCellTop + 0.3.
inline constexpr float kBodySize = 0.6f;
inline constexpr float kCellTop = 0.5f;
inline constexpr float kRestHeight = kCellTop + kBodySize * 0.5f;

// Where the players start: on the middle lane's row 0, one in the middle
// column alone, two a little apart so neither stands in the other's way.
inline engine::Vec3 StartPosition(int player, int players) {
  const float x = players == 1 ? 0.0f : (player == 0 ? -1.0f : 2.0f);
  return {x, kRestHeight, 0.0f};
}

// Squash and stretch, as shares of the look's size.
inline constexpr float kStretchUp = 0.3f;        // taller at the top of a hop
inline constexpr float kStretchThin = 0.12f;     // and thinner
inline constexpr float kLandSquash = 0.28f;      // shorter just after landing
inline constexpr float kLandSeconds = 0.12f;     // how long the landing squash lasts
inline constexpr float kTakeOffSquash = 0.18f;   // shorter as it leaves the ground
inline constexpr float kTakeOffSeconds = 0.05f;  // how long the take-off squash lasts
inline constexpr float kLeanDegrees = 12.0f;     // forward lean at the top of a hop
inline constexpr float kFeetTuck = 0.07f;        // feet drawn up at the top of a hop

// Standing still, a character breathes and blinks (looks only: the rules never see it).
inline constexpr float kBreathSeconds = 1.6f;  // one breath
inline constexpr float kBreathDepth = 0.035f;  // taller by this share at the top of a breath
inline constexpr float kBlinkSeconds = 0.13f;  // eyes shut
inline constexpr float kBlinkGapMin = 2.0f;    // seconds between blinks, drawn from the looks' own generator
inline constexpr float kBlinkGapMax = 4.5f;
inline constexpr float kBlinkShut = 0.12f;  // the eyes' height while shut

}  // namespace content
