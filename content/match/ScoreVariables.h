#pragma once
// The score variables, shared by the score board, the game-over screen and
// anything else that shows a score: each player's score in the running match,
// the best score of the last match ("High Score") and the best score ever
// ("Best Score"). They live for the whole run; their save files are read once
// per run when a match is first built and written when a
// match ends.
#include "game/variables/UIntVariable.h"

namespace engine {
class World;
}

namespace content {

struct ScoreVariables {
  Quillmoss::ScriptableVariables::UIntVariable p1Score;
  Quillmoss::ScriptableVariables::UIntVariable p2Score;
  Quillmoss::ScriptableVariables::UIntVariable highScore;
  Quillmoss::ScriptableVariables::UIntVariable bestScore;
};

ScoreVariables& Scores();
// Reads the save files that exist, once per world (a run of the game); a file
// that does not hold a score is logged and its variable left as it was.
void LoadScores(engine::World& world);
// Writes every score's save file; a failed write is logged, the old file stays.
void SaveScores();

}  // namespace content
