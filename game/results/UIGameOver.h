#pragma once
// The panel that ends a match. Show (called once no player is left, with the
// game stopped) switches the music, names the result, puts the match's best
// score into highScore (0 first, then the result: listeners hear both), hides
// the in-match widgets, reports the score to the game services and slides the
// panel in. Its buttons replay the scene, show the leaderboard or go back to
// the main menu; each sets the time scale back to 1.
//
// Besides the match's score the panel shows the best score ever, kept in
// bestScore, and says so with a sound when the match beat it; onShown runs
// last, where content saves the score variables. The panel may come in a
// moment after Show (revealDelay, on real time), so that the player first
// sees how the last character went.
// A second Show in the same match (the last two characters lost in one frame)
// writes the lines again but reports and saves nothing more.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/results/UIPopup.h"
#include "game/variables/UIntVariable.h"

class UIGameOver : public engine::Component {
 public:
  using UIntVariable = Quillmoss::ScriptableVariables::UIntVariable;

  UIntVariable* p1Score = nullptr;  // assets, owned by content
  UIntVariable* p2Score = nullptr;
  UIntVariable* highScore = nullptr;
  std::string singlePlayerSceneName = "Gameplay-Single";
  engine::Ref<engine::TextLabel> label;  // the result line
  engine::Ref<engine::TextLabel> score;  // the match's best score
  engine::Ref<engine::Button> retryButton;
  engine::Ref<engine::Button> leaderboardButton;
  engine::Ref<engine::Button> exitButton;
  engine::AudioEvent retrySfx;
  engine::AudioEvent clickSfx;
  engine::AudioEvent backSfx;
  std::string mainmenuSceneName = "MainMenu";
  engine::Gradient fadeInGradient;
  engine::Gradient fadeOutGradient;
  std::vector<engine::Ref<engine::SceneObject>> turnOffObjects;  // deactivated by Show, in order

  UIntVariable* bestScore = nullptr;         // the best score ever; raised by Show when beaten
  engine::Ref<engine::TextLabel> bestLabel;  // shows bestScore
  std::string bestPrefix = "Best ";          // bestLabel's text before the digits
  std::string newBestPrefix = "New best! ";  // the same when this match has just beaten it
  engine::AudioEvent newBestSfx;             // posted as the panel comes in over a new best
  float revealDelay = 0.0f;                  // real seconds between Show and the panel coming in
  engine::EventList onShown;                 // raised at the end of Show

  bool NewBest() const { return newBest; }  // this match raised bestScore

  void Show();
  bool Shown() const { return shown; }  // since Show, until the scene is left

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void PlayAgain();
  void ShowLeaderboard();
  void ToMainMenu();
  void Bind(const engine::Ref<engine::Button>& button, engine::ListenerId& id, void (UIGameOver::*handler)());
  static void Unbind(const engine::Ref<engine::Button>& button, engine::ListenerId& id);
  void SetHighScore(std::uint32_t value);
  void UpdateBest();
  engine::Routine Reveal(float delay);

  engine::Ref<UIPopup> popup;
  engine::ListenerId retryListener = 0, leaderboardListener = 0, exitListener = 0;
  bool shown = false;
  bool newBest = false;  // the match has ended: its best is kept and reported
};
