#pragma once
// The four kinds of lane of every match, in TypeOfTile's order (road, grass,
// water, rails), with the rules that dress and clear their lanes. Content
// gives them their looks and sounds when it registers them; a tile data that
// registers no kind dresses its lanes by these, its entry t of looks being
// the looks of kind t.
#include <string_view>

#include "game/world/LaneKind.h"
#include "game/world/TypeOfTile.h"

namespace Velloran {

struct StandardLaneKinds {
  // The spawners the lane rules ask by name; a gameplay scene's spawner manager holds all three.
  static constexpr const char* kCarPool = "CarPool";
  static constexpr const char* kGrassPool = "GrassPool";
  static constexpr const char* kWaterPool = "WaterPool";
  // The templates whose copies the rules recognise by name: the big tree covers three cells,
  // the log two.
  static constexpr std::string_view kBigTree = "Arbol1";
  static constexpr std::string_view kLog = "Tronco";
  static constexpr int kMaxDeepCells = 6;  // per water lane

  static LaneKind Road();   // one traffic object from kCarPool
  static LaneKind Grass();  // border trees, random trees from kGrassPool, at most one pickup
  static LaneKind Water();  // water obstacles from kWaterPool and up to kMaxDeepCells deep cells
  static LaneKind Train();  // only its looks

  // The standard kind of that value, without looks or sounds; nullptr beyond the four.
  static const LaneKind* Find(TypeOfTile type);
};

}  // namespace Velloran
