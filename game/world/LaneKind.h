#pragma once
// One kind of lane, described in one place: its looks, the pool its obstacles
// come from and go back to, the rule that dresses each of its cells and the
// one that clears what the rule left, what a bot must know of it and its
// sounds. Content registers the kinds in the tile data (TileData::Register);
// a lane draws among the registered kinds and runs the rules of the one drawn,
// so a new kind needs nothing here but its description.
#include "engine/audio/AudioTypes.h"
#include "game/world/TileStruct.h"

namespace Velloran {

class TileGenerator;

// One dressing of a lane, as its kind's rule sees each cell in turn.
struct LaneDressing {
  int k = 0;       // the cell being dressed; a rule whose content covers the next cells steps k on
  float x = 0.0f;  // that cell's world x, as the rules compare it
  float laneZ = 0.0f;
  int count = 0;  // what the kind counts over one dressing (trees, deep cells)
};

struct LaneKind {
  using CellRule = void (*)(TileGenerator& lane, LaneDressing& dressing);
  using ClearRule = void (*)(TileGenerator& lane);

  const char* name = "";
  TileStruct looks;
  // The look of a cell made deep (its first mesh, taken without a draw, and its
  // materials); empty: a deep cell keeps the kind's looks.
  TileStruct deepLooks;
  // The obstacle spawner the kind's obstacles come from; the lane hands them all
  // back to it when it is recycled. None for a kind without obstacles.
  const char* pool = nullptr;
  CellRule dressCell = nullptr;  // a later dressing, after the cell took its looks
  CellRule openCell = nullptr;   // the first dressing, for the kind the opening lanes take
  ClearRule clear = nullptr;     // after the obstacles went back to the pool

  // What a bot must know to cross it.
  struct Crossing {
    bool obstaclesBlock = true;  // false where no obstacle refuses a hop: a road's traffic, water's floating ones
    bool traffic = false;        // vehicles run along the lane
  } crossing;

  // Posted on a deep cell of the kind that a character drops into.
  engine::AudioEvent dropSfx;
};

}  // namespace Velloran
