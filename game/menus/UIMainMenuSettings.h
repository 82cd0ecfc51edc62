#pragma once
// The main menu's settings panel: the music and effects volumes (kept in the
// preferences, shared with the pause panel) and a back button to the main
// panel.
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/menus/ButtonBinding.h"
#include "game/menus/SliderBinding.h"
#include "game/results/UIPopup.h"

class UIMainMenuSettings : public engine::Component {
 public:
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> sfxSlider;
  engine::Ref<UIPopup> mainmenuPopup;
  engine::AudioEvent backSfx;
  engine::AudioParameter musicVolume;
  engine::AudioParameter sfxVolume;

  void SetMusicVolume(float value);
  void SetSfxVolume(float value);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void LoadVolumes();
  void HidePopup();

  engine::Ref<UIPopup> popup;
  ButtonBinding back;
  SliderBinding music, sfx;
};
