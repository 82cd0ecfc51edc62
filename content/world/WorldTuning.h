#pragma once
// The world's tuning, in one place: the ring, the pools, the traffic and the
// lava. Content builds the world from it; tests and benchmarks read it.
#include <cstdint>

#include "game/world/Playfield.h"

namespace content {

struct WorldTuning {
  std::int32_t laneCount = 30;  // lanes in the ring; half of them always lie ahead of the leader
  std::int32_t laneWidth = Playfield::kLaneWidth;
  // Pool sizes, so that a match never makes a copy after its start, whatever lanes the ring
  // holds at once: a grass lane holds at most 5 trees (the opening stretch is all grass), a
  // water lane up to one obstacle a column, a road one traffic object.
  std::int32_t grassPoolSize = laneCount * 5;
  std::int32_t waterPoolSize = laneCount * Playfield::kColumnCount;
  std::int32_t carPoolSize = laneCount;
  // Traffic: a trip from one end of the path to the other, beyond the lane's last cells, so a
  // vehicle comes and goes out of sight. 40 units in 4 to 7 s: 6 to 10 units a second, about
  // one to one and a half cells during a hop, with a gap of a few seconds between vehicles.
  float pathHalfLength = 20.0f;
  float tripMinSeconds = 4.0f;
  float tripMaxSeconds = 7.0f;
  // The lava: its front edge starts right behind the starting lane and it reaches back far
  // enough to fill the view behind a character that lingers.
  float lavaFrontZ = -0.5f;
  float lavaDepth = 8.0f;
  float lavaTopY = 0.3f;
};

inline constexpr WorldTuning kWorldTuning{};

}  // namespace content
