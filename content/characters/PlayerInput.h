#pragma once
// The players' move actions. One player moves with W A S D, the arrows, any
// gamepad and the on-screen swipe. With two, player 1 has W A S D and player
// 2 the arrows; each has the gamepad it claimed (the input system gives an
// unclaimed pad to the first player without one when it is first pressed,
// and the player selection may claim pads before the match) and a swipe
// control of its own.
//
// The actions live as long as the world's input system, so rebinding a key
// lasts from one match to the next. The one-player action takes its keys from
// the two players' actions, and its gamepad buttons from player 1's, whenever
// a match starts: rebinding "Player1/Move" or "Player2/Move" rebinds the
// one-player match too.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
class InputAction;
}

namespace content {

inline constexpr std::string_view kSinglePlayerMoveAction = "Single/Move";
inline constexpr std::string_view kPlayerMoveActions[2] = {"Player1/Move", "Player2/Move"};
// The virtual controls that each player's swipe control writes to.
inline constexpr std::string_view kSwipeControlPaths[2] = {"OnScreen/Swipe1", "OnScreen/Swipe2"};

// Where the rebindable bindings stand in each player's move action: its
// keyboard composite and the four buttons it reads on its gamepad (the d-pad).
inline constexpr std::size_t kPlayerKeysBinding = 0;
inline constexpr std::size_t kPlayerButtonsBinding = 2;

// The move action of `player` (0 or 1) in a match of `players` (1 or 2),
// made on first use with its default bindings.
engine::InputAction& MoveAction(int player, int players);
// Puts the game's own keys and gamepad buttons back on both players' actions
// (and so on the one-player action, if it was made).
void RestoreDefaultMoveBindings();

// How `player` moves in a match of `players`, in the keys and buttons bound
// now: "W A S D", the arrows, "W A S D or \u2191 \u2190 \u2193 \u2192" alone; with
// "D-pad or stick" (or the buttons put in the d-pad's place) when `pad`; on a
// touch screen "Swipe or tap".
std::string MoveHint(int player, int players, bool touch, bool pad);

}  // namespace content
