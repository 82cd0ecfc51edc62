#include "content/match/ScoreVariables.h"

#include <array>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace content {

namespace {

using Quillmoss::ScriptableVariables::UIntVariable;

// The names fix the save files' names: never change them.
bool NameScores(ScoreVariables& s) {
  s.p1Score.name = "P1 Score";
  s.p2Score.name = "P2 Score";
  s.highScore.name = "High Score";
  s.bestScore.name = "Best Score";
  return true;
}

std::array<UIntVariable*, 4> All() {
  ScoreVariables& s = Scores();
  return {&s.p1Score, &s.p2Score, &s.highScore, &s.bestScore};
}

// Marks a world whose save files have been read: once per run of the game.
struct ScoresLoaded final : engine::Subsystem {
  explicit ScoresLoaded(engine::World&) {}
};

}  // namespace

ScoreVariables& Scores() {
  static ScoreVariables scores;
  static const bool named = NameScores(scores);
  (void)named;
  return scores;
}

void LoadScores(engine::World& world) {
  if (world.FindSubsystem<ScoresLoaded>()) return;
  world.GetSubsystem<ScoresLoaded>();
  for (UIntVariable* v : All()) {
    // No file yet is the usual first run, not worth the variable's own warning.
    if (!std::filesystem::is_regular_file(v->finderPath())) continue;
    try {
      v->LoadData();
    } catch (const std::exception& e) {
      engine::Log::Warning("The saved \"" + v->name + "\" could not be read (" + e.what() + "); it stays " +
                           std::to_string(v->Value()));
    }
  }
}

namespace {

// The best saved by another game on the same folder meanwhile (one without
// the folder's lock, or a copy put back by hand) is never lowered: the higher
// of the two is what stays, here and on disk.
void KeepTheSavedBestIfHigher(UIntVariable& best) {
  UIntVariable saved;
  saved.name = best.name;
  saved.redeableFile = best.redeableFile;
  saved.fileExtention = best.fileExtention;
  if (!std::filesystem::is_regular_file(saved.finderPath())) return;
  try {
    saved.LoadData();
  } catch (const std::exception&) {
    return;  // a file that does not read is replaced by this game's value
  }
  if (saved.Value() > best.Value()) best.SetValue(saved.Value());
}

}  // namespace

void SaveScores() {
  KeepTheSavedBestIfHigher(Scores().bestScore);
  for (UIntVariable* v : All()) {
    try {
      v->SaveData();
    } catch (const std::exception& e) {
      engine::Log::Warning("\"" + v->name + "\" could not be saved (" + e.what() + ")");
    }
  }
}

}  // namespace content
