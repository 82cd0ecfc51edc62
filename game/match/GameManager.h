#pragma once
// The match manager of a gameplay scene. Before the first frame it paints the
// shared material's red parts with a random colour, collects the characters
// tagged "Player" and the camera brains, and reports the two-player
// achievement when more than one player takes part. RemovePlayer (bound by the
// scene to each character's onBeforeDestroy) re-counts the living characters
// at the end of the frame: with none left, game time stops and the game-over
// screen shows; with one of two left, the dead player's cameras go and the
// survivor's camera widens to the whole screen over one second of game time.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"

class UIGameOver;

class GameManager : public engine::Component {
 public:
  using PlayerList = std::vector<engine::Ref<engine::SceneObject>>;

  // The living characters of the latest gameplay scene (the list itself).
  static const PlayerList& Players() { return players; }

  engine::Ref<UIGameOver> uIGameOver;
  std::shared_ptr<engine::Material> shader;  // its "_RedChannelColor" gets the match's colour

  // Re-counts the living characters at the end of this frame.
  void RemovePlayer();

 protected:
  void BeforeFirstFrame() override;

 private:
  void FindExistingPlayers();
  engine::Routine CheckPlayers();
  engine::Routine CheckCameras();
  engine::Routine LerpCameraRect(engine::Ref<engine::Camera> camera, float duration);

  inline static PlayerList players;
  std::vector<engine::Ref<engine::CameraBrain>> cameraBrains;
};
