/*
 * Updates the scores first, then sorts, then scales, because the leader is simply the last entry
 * after the sort. Entries move within the list, so an index does not identify a player.
 */
#include "game/match/UIScoreControl.h"

#include <utility>

#include "game/results/MusicManager.h"

using namespace engine;

void UIScoreControl::BeforeFirstFrame() {
  if (MusicManager* music = MusicManager::Instance()) music->PlayGameplayMusic();
}

void UIScoreControl::Update() {
  if (scores.empty()) return;
  for (ScoreData& entry : scores) entry.UpdateScore();
  // A stable insertion sort: equal scores never swap, and nothing is allocated.
  for (std::size_t i = 1; i < scores.size(); ++i) {
    for (std::size_t j = i; j > 0 && scores[j - 1].Score() > scores[j].Score(); --j) {
      std::swap(scores[j - 1], scores[j]);
    }
  }
  // Resets the others every frame, so an overtaken leader shrinks back.
  for (std::size_t i = 0; i + 1 < scores.size(); ++i) scores[i].SetScaleText(Vec3(1.0f));
  scores.back().SetScaleText(Vec3(maxTextScale));
  if (MusicManager* music = MusicManager::Instance()) music->EvaluateGameplayMusic(scores.back().Score());
}
