#pragma once
// The kinds of lane. A lane draws its kind among the entries of its TileData,
// so the number of entries decides which kinds occur.
#include <cstdint>

enum class TypeOfTile : std::int32_t {
  ROAD = 0,   // one traffic object from "CarPool"
  GRASS = 1,  // border trees, random trees from "GrassPool", at most one pickup
  WATER = 2,  // water obstacles from "WaterPool" and up to 6 deep-water cells
  TRAIN = 3,  // only its looks
};
