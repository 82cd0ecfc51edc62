#pragma once
// The playfield's facts, in one place: the columns a character may stand on,
// where the border trees stand, the width of a lane, and the physics layers
// of everything in a match. Content sets the collision matrix from these
// (content/world/LayerMatrix.cpp); game code and tests read them.
namespace Playfield {

inline constexpr int kFirstColumn = -9;   // hops outside [kFirstColumn, kLastColumn] are refused
inline constexpr int kLastColumn = 10;
inline constexpr int kColumnCount = kLastColumn - kFirstColumn + 1;  // 20
inline constexpr int kLeftBorderColumn = -10;  // grass lanes stand border trees here
inline constexpr int kRightBorderColumn = 11;
inline constexpr int kLaneWidth = 34;  // cells of one lane: x -16 to 17 around the lane's x 0

inline constexpr bool InPlayfield(int column) { return column >= kFirstColumn && column <= kLastColumn; }

// Physics layers by name. Vehicles and pickups meet only characters.
namespace Layer {
inline constexpr int Cells = 8;
inline constexpr int Obstacles = 9;
inline constexpr int Characters = 10;
inline constexpr int Vehicles = 11;
inline constexpr int Pickups = 12;
}  // namespace Layer

}  // namespace Playfield
