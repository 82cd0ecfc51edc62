#pragma once
// The in-match score board. Every frame each player's score follows how far
// forward the character stands (into its variable and label), the entries are
// kept sorted by score so the leader comes last (ties keep the order they had,
// so the leader stays the leader until overtaken), the leader's label is
// enlarged, and the leading score drives the music's layers.
#include <vector>

#include "engine/core/Component.h"
#include "game/match/ScoreData.h"

class UIScoreControl : public engine::Component {
 public:
  float maxTextScale = 2.0f;
  std::vector<ScoreData> scores;  // one entry per player; at least one

 protected:
  void BeforeFirstFrame() override;
  void Update() override;
};
