/*
 * Ties the panel's back button and two sliders to its methods on creation and releases them on
 * destruction. A slider move goes through SetMusicVolume or SetSfxVolume to VolumeSettings, which
 * stores the value and hands it to the audio parameter. LoadVolumes runs the other way at
 * creation, bringing stored values to the sliders and parameters.
 */
#include "game/menus/UIMainMenuSettings.h"

#include "engine/core/SceneObject.h"
#include "game/menus/VolumeSettings.h"

using namespace engine;

namespace {
constexpr float kPopupSpeed = 1.5f;
}  // namespace

void UIMainMenuSettings::OnCreate() {
  popup = Object().GetComponent<UIPopup>();
  back.Bind(backButton.Get(), [this] { HidePopup(); });
  music.Bind(musicSlider.Get(), [this](float v) { SetMusicVolume(v); });
  sfx.Bind(sfxSlider.Get(), [this](float v) { SetSfxVolume(v); });
  LoadVolumes();
}

void UIMainMenuSettings::OnDestroy() {
  back.Unbind();
  music.Unbind();
  sfx.Unbind();
}

void UIMainMenuSettings::LoadVolumes() {
  VolumeSettings::Load(VolumeSettings::kMusicKey, musicSlider.Get(), musicVolume);
  VolumeSettings::Load(VolumeSettings::kSfxKey, sfxSlider.Get(), sfxVolume);
}

void UIMainMenuSettings::SetMusicVolume(float value) {
  VolumeSettings::Store(VolumeSettings::kMusicKey, value, musicVolume);
}
void UIMainMenuSettings::SetSfxVolume(float value) { VolumeSettings::Store(VolumeSettings::kSfxKey, value, sfxVolume); }

void UIMainMenuSettings::HidePopup() {
  backSfx.Post(Object());
  // Either popup reference may be empty; the one that is missing is skipped and the other still
  // moves.
  if (UIPopup* own = popup.Get()) own->Hide({}, {}, kPopupSpeed);
  if (UIPopup* mainMenu = mainmenuPopup.Get()) mainMenu->Show({}, {}, kPopupSpeed);
}
