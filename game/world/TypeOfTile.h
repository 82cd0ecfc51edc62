#pragma once
// The kinds of lane, by value. A lane draws its kind among the entries of its
// TileData, so the number of entries decides which kinds occur; what each kind
// does is its description's (StandardLaneKinds for these four, and any value
// beyond them is a kind content registered after them).
#include <cstdint>

enum class TypeOfTile : std::int32_t {
  ROAD = 0,
  GRASS = 1,
  WATER = 2,
  TRAIN = 3,
};
