#pragma once
// The pause panel of the gameplay scenes. Pause saves the time scale and
// stops game time; resume gives back the scale held before (so a pause inside
// a slow motion resumes slow, and one whose slow motion ended meanwhile
// resumes at normal speed: the time scale's one owner, GameTimeScale, works
// it out); back fades to the main menu, where the time scale is 1 again. The volume sliders share the preferences with
// the main menu's settings.
//
// The panel also opens by itself, during play, when the window loses the
// focus or a gamepad goes away (a player's claimed pad, or in a one-player
// match any pad, which that player may have been holding); it never closes
// by itself. Once the match is over the pause no longer opens, and a panel
// still open when the game-over screen shows is closed without resuming.
#include <string>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/menus/ButtonBinding.h"
#include "game/menus/SliderBinding.h"
#include "game/results/UIPopup.h"

class UIGameplaySettings : public engine::Component {
 public:
  engine::Ref<engine::Button> pauseButton;
  engine::Ref<engine::Button> resumeButton;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> sfxSlider;
  engine::AudioEvent clickSfx;
  engine::AudioEvent backSfx;
  engine::AudioParameter musicVolume;
  engine::AudioParameter sfxVolume;
  std::string mainmenuSceneName = "MainMenu";
  engine::Gradient fadeInGradient;
  engine::Gradient fadeOutGradient;
  bool pauseWhenUnfocused = true;  // also when a player's gamepad is lost
  // Switched off while paused, so keys and pads used in the panel move no one.
  // The input system owns the actions for the world's whole life.
  std::vector<engine::InputAction*> heldActions;

  void SetMusicVolume(float value);
  void SetSfxVolume(float value);
  void OpenSettings();
  void CloseSettings();
  bool IsPaused() const { return paused; }
  float BackupTime() const { return backupTime; }

 protected:
  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Pause() { OpenSettings(); }
  void Resume() { CloseSettings(); }
  void ToMainMenu();
  void LoadVolumes();
  void PauseByItself(const char* why);
  void CloseForMatchEnd();
  void SetPauseButtonShown(bool shown);

  engine::Ref<UIPopup> popup;
  void HoldActions(bool hold);

  float backupTime = 1.0f;
  std::vector<engine::InputAction*> switchedOff;
  bool paused = false;
  ButtonBinding pause, resume, back;
  SliderBinding music, sfx;
  engine::ListenerId focusListener = 0, padListener = 0;
  int connectedPads = 0;  // as of the last frame: one fewer is a pad unplugged
};
