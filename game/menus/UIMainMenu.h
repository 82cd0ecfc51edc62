#pragma once
// The main panel of the "MainMenu" scene: signs the player in to the game
// services and sets the menu music when the scene starts, and leads with its
// six buttons to player selection, settings and credits (each a pop-up shown
// while this panel hides), to the services' achievements and leaderboard
// screens, or out of the app once this panel's hide has run its time.
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Button.h"
#include "game/menus/ButtonBinding.h"
#include "game/results/UIPopup.h"

class UIMainMenu : public engine::Component {
 public:
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> settingsButton;
  engine::Ref<engine::Button> achievementsButton;
  engine::Ref<engine::Button> leaderboardButton;
  engine::Ref<engine::Button> creditsButton;
  engine::Ref<engine::Button> exitButton;
  engine::Ref<UIPopup> playPopup;
  engine::Ref<UIPopup> creditsPopup;
  engine::Ref<UIPopup> settingsPopup;
  engine::AudioEvent playSfx;
  engine::AudioEvent clickSfx;

 protected:
  void OnCreate() override;
  void BeforeFirstFrame() override;
  void OnDestroy() override;

 private:
  void ToGamePlay();
  void ToSettings();
  void ToCredits();
  void ShowAchievements();
  void ShowLeaderboard();
  void ExitGame();
  void HideAndShow(UIPopup* next);
  // The sign-in outcome may come after the menu has gone: it needs nothing of it.
  static void ProcessAuthentication(engine::SignInStatus status);

  engine::Ref<UIPopup> popup;
  ButtonBinding bindings[6];
};
