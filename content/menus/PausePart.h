#pragma once
// The menus' part of each gameplay scene: the pause button and panel (the
// volumes, the controls, resume and back to the main menu), on a phone the
// swipe areas over each player's view, and the one-player character's skin
// from the avatar chosen in the player selection.
namespace content {
struct GameplayScene;
void BuildPausePart(GameplayScene& scene);
}  // namespace content
