/*
 * Connects the main panel's buttons to its operations and starts the menu's services and music.
 * OnCreate binds the buttons from one table, and BeforeFirstFrame then activates the game
 * services, asks for the sign-in and starts the music. The panel changes share HideAndShow, while
 * achievements and leaderboard open over the panel without hiding it.
 */
#include "game/menus/UIMainMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneObject.h"
#include "game/results/GPGSIds.h"
#include "game/results/MusicManager.h"

using namespace engine;

namespace {
constexpr float kPopupSpeed = 1.5f;
}  // namespace

void UIMainMenu::OnCreate() {
  popup = Object().GetComponent<UIPopup>();
  // One row per button, as many as `bindings` has elements; a new button needs both to grow.
  const std::pair<Ref<Button>, void (UIMainMenu::*)()> order[] = {{playButton, &UIMainMenu::ToGamePlay},
                                                                  {settingsButton, &UIMainMenu::ToSettings},
                                                                  {achievementsButton, &UIMainMenu::ShowAchievements},
                                                                  {leaderboardButton, &UIMainMenu::ShowLeaderboard},
                                                                  {creditsButton, &UIMainMenu::ToCredits},
                                                                  {exitButton, &UIMainMenu::ExitGame}};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    // The member pointer is copied into the callback, since the table is gone when OnCreate
    // returns.
    bindings[i].Bind(order[i].first.Get(), [this, operation = order[i].second] { (this->*operation)(); });
  }
}

void UIMainMenu::OnDestroy() {
  for (auto& b : bindings) b.Unbind();
}

void UIMainMenu::BeforeFirstFrame() {
  GameServices& services = GameServices::Current();
  services.Activate();
  services.Authenticate([](SignInStatus status) { ProcessAuthentication(status); });
  if (MusicManager* music = MusicManager::Instance()) music->PlayMainMenuMusic();
}

void UIMainMenu::ProcessAuthentication(SignInStatus status) {
  Log::Info(std::string("Authentication statuc: ") + SignInStatusName(status));
  // Any other outcome ends with the log line, so the welcome achievement is reported only once
  // signed in.
  if (status != SignInStatus::Success) return;
  GameServices::Current().ReportProgress(GPGSIds::achievement_welcome_to_the_jungle, 100.0, [](bool) {});
}

// Both pop-ups start moving at once, neither waiting for the other, and a missing one is skipped.
void UIMainMenu::HideAndShow(UIPopup* next) {
  if (UIPopup* own = popup.Get()) own->Hide({}, {}, kPopupSpeed);
  if (next) next->Show({}, {}, kPopupSpeed);
}

void UIMainMenu::ToGamePlay() {
  playSfx.Post(Object());
  HideAndShow(playPopup.Get());
}

void UIMainMenu::ToSettings() {
  clickSfx.Post(Object());
  HideAndShow(settingsPopup.Get());
}

void UIMainMenu::ToCredits() {
  clickSfx.Post(Object());
  HideAndShow(creditsPopup.Get());
}

void UIMainMenu::ShowAchievements() {
  clickSfx.Post(Object());
  GameServices::Current().ShowAchievementsUI();
}

void UIMainMenu::ShowLeaderboard() {
  clickSfx.Post(Object());
  GameServices::Current().ShowLeaderboardUI();
}

void UIMainMenu::ExitGame() {
  clickSfx.Post(Object());
  if (UIPopup* own = popup.Get()) {
    // Quitting hangs on the hide's second callback; without a pop-up nothing would call it, so the
    // branch below quits directly.
    own->Hide(
        {}, [] { Application::Quit(); }, kPopupSpeed);
  } else {
    Application::Quit();
  }
}
