#pragma once
// The looks of every kind of lane: entry t dresses lanes whose TypeOfTile has
// the value t. Shared by all lanes for the whole run.
#include <vector>

#include "engine/core/Asset.h"
#include "game/world/TileStruct.h"

namespace Velloran {

class TileData : public engine::Asset {
 public:
  TileData() : Asset("TileData") {}
  const std::vector<TileStruct>& TileObjects() const { return tileObjects; }

  std::vector<TileStruct> tileObjects;
};

}  // namespace Velloran
