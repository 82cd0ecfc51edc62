/*
 * Runs the player selection and starts the match scene that fits it. Each selection reported by a
 * hold raises `playersCount` and shows the play button, which stays hidden until then. Play picks
 * the scene from that count and loads it through a fade; going back clears the count and both
 * holds.
 */
#include "game/menus/UIMainMenuPlay.h"

#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/results/TimelineUITransition.h"

using namespace engine;

namespace {
constexpr float kPopupSpeed = 1.5f;
constexpr float kFadeSpeed = 1.25f;
}  // namespace

void UIMainMenuPlay::OnCreate() {
  popup = Object().GetComponent<UIPopup>();
  if (p1Hold) p1Listener = p1Hold->onSelected.Join([this] { Selected(); });
  if (p2Hold) p2Listener = p2Hold->onSelected.Join([this] { Selected(); });
  play.Bind(playButton.Get(), [this] { ToGameplay(); });
  back.Bind(backButton.Get(), [this] { BackToMenu(); });
  SetPlayButtonShown(false);
}

void UIMainMenuPlay::OnDestroy() {
  if (UISelectionHold* p1 = p1Hold.Get()) p1->onSelected.Leave(p1Listener);
  if (UISelectionHold* p2 = p2Hold.Get()) p2->onSelected.Leave(p2Listener);
  play.Unbind();
  back.Unbind();
}

void UIMainMenuPlay::Selected() {
  // Only counted up here; ResetAll is what brings it back to 0.
  ++playersCount;
  SetPlayButtonShown(true);
}

void UIMainMenuPlay::ToGameplay() {
  playSfx.Post(Object());
  // A count of 2 loads the multiplayer scene and leaves the stored player as it was; a count of 1
  // loads the single-player scene and stores 1 or 2 for the selected hold.
  std::string scene = playersCount > 1 ? multyPlayerSceneName : singlePlayerSceneName;
  if (playersCount == 1) {
    if (p1Hold && p1Hold->IsSelected()) {
      Preferences::SetInt(kPlayerKey, 1);
    } else if (p2Hold && p2Hold->IsSelected()) {
      Preferences::SetInt(kPlayerKey, 2);
    }
  }
  if (TimelineUITransition* fade = TimelineUITransition::Instance()) {
    fade->FadeStart(fadeInGradient, fadeOutGradient, kFadeSpeed,
                    [scene = std::move(scene)] { World::Current().LoadScene(scene); });
  }
}

void UIMainMenuPlay::BackToMenu() {
  backSfx.Post(Object());
  if (UIPopup* own = popup.Get())
    own->Hide(
        {}, [this] { ResetAll(); }, kPopupSpeed);
  if (UIPopup* mainMenu = mainmenuPopup.Get()) mainMenu->Show({}, {}, kPopupSpeed);
}

void UIMainMenuPlay::ResetAll() {
  if (UISelectionHold* p1 = p1Hold.Get()) p1->ResetAll();
  if (UISelectionHold* p2 = p2Hold.Get()) p2->ResetAll();
  // Without this, one player selected before going back would make the next single selection count
  // as 2 and load the multiplayer scene.
  playersCount = 0;
  SetPlayButtonShown(false);
}

void UIMainMenuPlay::SetPlayButtonShown(bool shown) {
  if (Button* play = playButton.Get()) play->Object().SetActive(shown);
}
