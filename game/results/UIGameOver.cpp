/*
 * Fills in and reveals the end-of-match screen, then serves its three buttons. Show works out the
 * result, updates the best score and, the first time only, reports to the game services and starts
 * Reveal, which opens the popup after a delay. The match's score travels through the highScore
 * variable, which Show writes and the later steps read back. Retry and exit hide the popup, reset
 * the time scale and load a scene under the screen fade.
 */
#include "game/results/UIGameOver.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/GameServices.h"
#include "game/results/GPGSIds.h"
#include "game/results/GameTimeScale.h"
#include "game/results/MusicManager.h"
#include "game/results/TimelineUITransition.h"

using namespace engine;

namespace {

constexpr const char* kSinglePlayerResult = "¡Nice try!";
constexpr const char* kTiedResult = "¡Tied game!";
constexpr const char* kPlayer1Result = "¡Player 1 Wins!";
constexpr const char* kPlayer2Result = "¡Player 2 Wins!";
constexpr float kPopupSpeed = 1.5f;
constexpr float kTransitionSpeed = 1.25f;

std::uint32_t Read(const Quillmoss::ScriptableVariables::UIntVariable* v) { return v ? v->Value() : 0u; }

void SetText(const Ref<TextLabel>& label, std::string_view text) {
  if (TextLabel* l = label.Get()) l->SetText(text);
}

}  // namespace

void UIGameOver::OnCreate() {
  popup = Object().GetComponent<UIPopup>();
  Bind(retryButton, retryListener, &UIGameOver::PlayAgain);
  Bind(leaderboardButton, leaderboardListener, &UIGameOver::ShowLeaderboard);
  Bind(exitButton, exitListener, &UIGameOver::ToMainMenu);
}

void UIGameOver::OnDestroy() {
  Unbind(retryButton, retryListener);
  Unbind(leaderboardButton, leaderboardListener);
  Unbind(exitButton, exitListener);
}

// The listener holds a plain pointer to this screen, so OnDestroy has to take it off again in case
// the button lives longer.
void UIGameOver::Bind(const Ref<Button>& button, ListenerId& id, void (UIGameOver::*handler)()) {
  if (Button* b = button.Get()) id = b->onClick.Join([this, handler] { (this->*handler)(); });
}

void UIGameOver::Unbind(const Ref<Button>& button, ListenerId& id) {
  if (Button* b = button.Get()) b->onClick.Leave(id);
  id = 0;
}

void UIGameOver::SetHighScore(std::uint32_t value) {
  if (highScore) highScore->SetValue(value);
}

void UIGameOver::Show() {
  if (MusicManager* music = MusicManager::Instance()) music->PlayGameoverMusic();
  SetHighScore(0);
  const char* result = nullptr;
  if (SceneManager::ActiveSceneName() == singlePlayerSceneName) {
    SetHighScore(Read(p1Score));
    result = kSinglePlayerResult;
  } else {
    const std::uint32_t p1 = Read(p1Score), p2 = Read(p2Score);
    SetHighScore(p1 >= p2 ? p1 : p2);
    // Scores of 7 and 7 give a tie with 7 shown; 9 and 4 give player 1 the win with 9 shown.
    result = p1 == p2 ? kTiedResult : (p1 > p2 ? kPlayer1Result : kPlayer2Result);
  }
  SetText(label, result);
  const std::uint32_t best = Read(highScore);
  SetText(score, fmt::format("{}", best));
  UpdateBest();
  for (const Ref<SceneObject>& o : turnOffObjects) {
    if (SceneObject* obj = o.Get()) obj->SetActive(false);
  }
  // The last two characters lost in one frame show the screen twice; the
  // match ends once: one report, one row on the leaderboard.
  if (shown) return;
  shown = true;
  GameServices& services = GameServices::Current();
  services.ReportProgress(GPGSIds::achievement_step_by_step, static_cast<double>(best), [](bool) {});
  services.ReportScore(static_cast<std::int64_t>(best), GPGSIds::leaderboard_brumble_board, [](bool) {});
  StartRoutine(Reveal(revealDelay));
  Log::Info(fmt::format("Match over in {}: {} {}", SceneManager::ActiveSceneName(), result, best));
  onShown.Raise();
}

void UIGameOver::UpdateBest() {
  if (!bestScore) return;
  // Only a strictly higher score is a new best: 15 against 12 stores 15, while another 15 changes
  // nothing. newBest is not cleared here, so a second Show with the same score keeps the new-best
  // prefix.
  if (Read(highScore) > bestScore->Value()) {
    bestScore->SetValue(Read(highScore));
    newBest = true;
  }
  if (TextLabel* l = bestLabel.Get()) {
    l->SetText(fmt::format("{}{}", newBest ? newBestPrefix : bestPrefix, bestScore->Value()));
  }
}

Routine UIGameOver::Reveal(float delay) {
  // Real seconds, because a wait in game time would not end while the match end holds the scale at
  // 0.
  if (delay > 0.0f) co_await WaitRealSeconds(delay);
  if (UIPopup* p = popup.Get()) p->Show({}, {}, kPopupSpeed);
  if (newBest) newBestSfx.Post(Object());
}

void UIGameOver::PlayAgain() {
  retrySfx.Post(Object());
  if (UIPopup* p = popup.Get()) p->Hide({}, {}, kPopupSpeed);
  // Loading a scene clears the match-end flag but writes no scale, so without this the new match
  // could start still stopped at 0.
  GameTimeScale::Reset();  // scale 1
  if (TimelineUITransition* fade = TimelineUITransition::Instance()) {
    fade->FadeStart(fadeInGradient, fadeOutGradient, kTransitionSpeed,
                    [] { SceneManager::LoadScene(SceneManager::ActiveSceneIndex()); });
  }
}

void UIGameOver::ShowLeaderboard() {
  clickSfx.Post(Object());
  GameTimeScale::Reset();  // scale 1
  GameServices::Current().ShowLeaderboardUI();
}

void UIGameOver::ToMainMenu() {
  backSfx.Post(Object());
  if (UIPopup* p = popup.Get()) p->Hide({}, {}, kPopupSpeed);
  GameTimeScale::Reset();  // scale 1
  if (TimelineUITransition* fade = TimelineUITransition::Instance()) {
    // The scene name is copied because the callback runs later, once the screen is covered, and
    // then needs nothing from this object.
    fade->FadeStart(fadeInGradient, fadeOutGradient, kTransitionSpeed,
                    [scene = mainmenuSceneName] { SceneManager::LoadScene(scene); });
  }
}
