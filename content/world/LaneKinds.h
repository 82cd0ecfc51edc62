#pragma once
// The kinds of lane a match lays, each described once: the standard four
// with their looks and sounds, in TypeOfTile's order. A new kind is one more
// description registered here.
namespace Velloran {
class TileData;
}

namespace content {

void RegisterLaneKinds(Velloran::TileData& tileData);

}  // namespace content
