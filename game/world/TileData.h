#pragma once
// The kinds of lane of a match: entry t of tileObjects holds the looks of the
// kind whose TypeOfTile has the value t, and kinds its description (rules,
// pool, crossing, sounds). Content fills both at once with Register; a tile
// data that lists looks only dresses its lanes by the standard kinds.
// Shared by all lanes for the whole run.
#include <vector>

#include "engine/core/Asset.h"
#include "game/world/LaneKind.h"
#include "game/world/StandardLaneKinds.h"
#include "game/world/TileStruct.h"
#include "game/world/TypeOfTile.h"

namespace Velloran {

class TileData : public engine::Asset {
 public:
  TileData() : Asset("TileData") {}
  const std::vector<TileStruct>& TileObjects() const { return tileObjects; }

  // Adds a kind after those already registered: its TypeOfTile value is their count.
  void Register(const LaneKind& kind) {
    kinds.push_back(kind);
    tileObjects.push_back(kind.looks);
  }
  // The description of kind `type`; nullptr for a kind with looks only beyond the standard four.
  const LaneKind* Kind(TypeOfTile type) const {
    const auto index = static_cast<std::size_t>(type);
    if (kinds.empty()) return StandardLaneKinds::Find(type);
    return index < kinds.size() ? &kinds[index] : nullptr;
  }
  const std::vector<LaneKind>& Kinds() const { return kinds; }

  std::vector<TileStruct> tileObjects;

 private:
  std::vector<LaneKind> kinds;
};

}  // namespace Velloran
