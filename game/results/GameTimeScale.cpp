#include "game/results/GameTimeScale.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

GameTimeScale::State::State(engine::World& world) : world_(world) {
  // A new scene starts with no pause, no match end and no slow motion of the last one.
  listener_ = world.onSceneLoaded.Join([this](const std::string&) { paused = matchOver = slowMotion = false; });
}

GameTimeScale::State::~State() { world_.onSceneLoaded.Leave(listener_); }

GameTimeScale::State& GameTimeScale::Current() { return engine::World::Current().GetSubsystem<State>(); }

float GameTimeScale::Wanted() {
  const State& s = Current();
  if (s.paused || s.matchOver) return 0.0f;
  return s.slowMotion ? kSlowMotionScale : 1.0f;
}

void GameTimeScale::Apply() { engine::Time::SetScale(Wanted()); }

void GameTimeScale::Pause() {
  Current().paused = true;
  Apply();
}

void GameTimeScale::Resume() {
  Current().paused = false;
  Apply();
}

void GameTimeScale::EndMatch() {
  Current().matchOver = true;
  Apply();
}

void GameTimeScale::StartSlowMotion() {
  Current().slowMotion = true;
  Apply();
}

void GameTimeScale::EndSlowMotion() {
  Current().slowMotion = false;
  // A scale of 0 written by someone who does not go through here is a stop too.
  if (engine::Time::Scale() == 0.0f) return;
  Apply();
}

void GameTimeScale::Reset() {
  State& s = Current();
  s.paused = s.matchOver = s.slowMotion = false;
  Apply();
}

void GameTimeScale::Prepare() { Current(); }

bool GameTimeScale::Paused() { return Current().paused; }
bool GameTimeScale::MatchOver() { return Current().matchOver; }
bool GameTimeScale::InSlowMotion() { return Current().slowMotion; }
