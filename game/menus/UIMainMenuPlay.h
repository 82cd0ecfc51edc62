#pragma once
// The player-selection panel: each player joins by holding their avatar; once
// one has joined, play shows and leads, behind the screen fade, to the
// one-player scene (the avatar held is kept under "player") or, with both, to
// the two-player scene. Back returns to the main panel and, once the panel's
// hide has run its time, empties the selection.
#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/menus/ButtonBinding.h"
#include "game/menus/UISelectionHold.h"
#include "game/results/UIPopup.h"

class UIMainMenuPlay : public engine::Component {
 public:
  // The preferences key of the avatar chosen for a one-player match (1 or 2).
  static constexpr const char* kPlayerKey = "player";

  engine::Ref<UISelectionHold> p1Hold;
  engine::Ref<UISelectionHold> p2Hold;
  engine::Ref<UIPopup> mainmenuPopup;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> backButton;
  std::string singlePlayerSceneName = "Gameplay-Single";
  std::string multyPlayerSceneName = "Gameplay-Multi";
  engine::Gradient fadeInGradient;
  engine::Gradient fadeOutGradient;
  engine::AudioEvent playSfx;
  engine::AudioEvent backSfx;

  int PlayersCount() const { return playersCount; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void ToGameplay();
  void BackToMenu();
  void Selected();
  void ResetAll();
  void SetPlayButtonShown(bool shown);

  int playersCount = 0;
  engine::Ref<UIPopup> popup;
  engine::ListenerId p1Listener = 0, p2Listener = 0;
  ButtonBinding play, back;
};
