#include "game/menus/UIGameplaySettings.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/menus/VolumeSettings.h"
#include "game/results/GameTimeScale.h"
#include "game/results/TimelineUITransition.h"

using namespace engine;

namespace {
constexpr float kPopupSpeed = 1.5f;
constexpr float kFadeSpeed = 1.25f;

int ConnectedPads() {
  int n = 0;
  for (const GamepadInfo& pad : Input::System().Gamepads()) n += pad.connected;
  return n;
}
}  // namespace

void UIGameplaySettings::OnCreate() {
  GameTimeScale::Prepare();  // the pause button is pressed in the frame's input step
  popup = Object().GetComponent<UIPopup>();
  pause.Bind(pauseButton.Get(), [this] { Pause(); });
  resume.Bind(resumeButton.Get(), [this] { Resume(); });
  back.Bind(backButton.Get(), [this] { ToMainMenu(); });
  music.Bind(musicSlider.Get(), [this](float v) { SetMusicVolume(v); });
  sfx.Bind(sfxSlider.Get(), [this](float v) { SetSfxVolume(v); });
  LoadVolumes();
  focusListener = GetWorld().application.onFocusChanged.Join([this](bool focused) {
    if (!focused) PauseByItself("the window lost the focus");
  });
  padListener = Input::System().onGamepadLost.Join([this](int, int) { PauseByItself("a player's gamepad was lost"); });
  connectedPads = ConnectedPads();
}

void UIGameplaySettings::Update() {
  // Once the match is over its own screen takes over: no pause to offer, and
  // a pause opened in the frames of the last death gives way to it.
  if (GameTimeScale::MatchOver()) {
    if (paused) CloseForMatchEnd();
    if (const Button* b = pauseButton.Get(); b && b->Object().ActiveSelf()) SetPauseButtonShown(false);
  }
  const int pads = ConnectedPads();
  if (pads < connectedPads) PauseByItself("a gamepad was unplugged");
  connectedPads = pads;
}

void UIGameplaySettings::OnDestroy() {
  pause.Unbind();
  resume.Unbind();
  back.Unbind();
  music.Unbind();
  sfx.Unbind();
  GetWorld().application.onFocusChanged.Leave(focusListener);
  Input::System().onGamepadLost.Leave(padListener);
  HoldActions(false);  // the world's actions are left as they were found
}

void UIGameplaySettings::LoadVolumes() {
  VolumeSettings::Load(VolumeSettings::kMusicKey, musicSlider.Get(), musicVolume);
  VolumeSettings::Load(VolumeSettings::kSfxKey, sfxSlider.Get(), sfxVolume);
}

void UIGameplaySettings::SetMusicVolume(float value) {
  VolumeSettings::Store(VolumeSettings::kMusicKey, value, musicVolume);
}
void UIGameplaySettings::SetSfxVolume(float value) { VolumeSettings::Store(VolumeSettings::kSfxKey, value, sfxVolume); }

void UIGameplaySettings::OpenSettings() {
  if (GameTimeScale::MatchOver()) {
    Log::Debug("The match is over: the pause does not open");
    return;
  }
  clickSfx.Post(Object());
  backupTime = Time::Scale();
  GameTimeScale::Pause();  // 0 while paused
  paused = true;
  HoldActions(true);
  if (UIPopup* own = popup.Get()) own->Show([this] { SetPauseButtonShown(false); }, {}, kPopupSpeed);
}

void UIGameplaySettings::CloseSettings() {
  clickSfx.Post(Object());
  // The scale saved at the pause, unless what held it has changed meanwhile: a
  // slow motion that ended during the pause resumes at normal speed.
  GameTimeScale::Resume();
  paused = false;
  HoldActions(false);
  if (UIPopup* own = popup.Get()) own->Hide([this] { SetPauseButtonShown(true); }, {}, kPopupSpeed);
}

// Closed, not resumed: the finished match stays stopped, and the pause
// button does not come back.
void UIGameplaySettings::CloseForMatchEnd() {
  GameTimeScale::Resume();  // the match's end holds the scale at 0
  paused = false;
  HoldActions(false);
  if (UIPopup* own = popup.Get()) own->Hide({}, {}, kPopupSpeed);
}

void UIGameplaySettings::ToMainMenu() {
  backSfx.Post(Object());
  if (TimelineUITransition* fade = TimelineUITransition::Instance()) {
    fade->FadeStart(fadeInGradient, fadeOutGradient, kFadeSpeed, [scene = mainmenuSceneName] {
      GameTimeScale::Reset();  // the next scene starts at scale 1
      World::Current().LoadScene(scene);
    });
  }
}

// Only from play: not over an open panel, not once the match is over, not
// while a fade leaves the scene.
void UIGameplaySettings::PauseByItself(const char* why) {
  const Button* pauseShown = pauseButton.Get();
  if (!pauseWhenUnfocused || paused || !IsActiveAndEnabled() || GameTimeScale::MatchOver()) return;
  if (pauseShown && !pauseShown->Object().ActiveInHierarchy()) return;
  if (const TimelineUITransition* fade = TimelineUITransition::Instance(); fade && fade->IsFading()) return;
  Log::Info(std::string("Paused: ") + why);
  OpenSettings();
}

void UIGameplaySettings::HoldActions(bool hold) {
  if (hold) {
    switchedOff.clear();
    for (InputAction* a : heldActions) {
      if (a && a->Enabled()) {
        a->Disable();
        switchedOff.push_back(a);
      }
    }
    return;
  }
  for (InputAction* a : switchedOff) a->Enable();
  switchedOff.clear();
}

void UIGameplaySettings::SetPauseButtonShown(bool shown) {
  if (Button* b = pauseButton.Get()) b->Object().SetActive(shown);
}
