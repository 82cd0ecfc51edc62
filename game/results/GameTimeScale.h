#pragma once
// The one writer of the global time scale during a match. Three parties stop or
// slow the game: the pause panel (0), the end of a match (0) and the slow-motion
// effect (0.1). Each says what it wants here instead of writing the scale, and
// the scale is worked out from all of them:
//
//   paused or match over  -> 0
//   else slow motion      -> 0.1
//   else                  -> 1
//
// So the end of a slow motion never resumes a paused game or a finished match,
// resuming a pause after the slow motion ended gives 1, and resuming while it
// still runs gives 0.1. The state belongs to the current world and is cleared
// (without writing the scale) when a scene has loaded; Reset() clears it and
// writes 1, as the game-over buttons and the pause panel's way back do.
//
// The state is one of the world's subsystems, made on first use. Made while
// the frame walks its subsystems (a pickup taken in a physics step, a button
// pressed in the input step) it would join the very list being walked, so
// whoever may need it in those stages calls Prepare() on creation: the
// pickups and the pause panel do.
#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"

namespace engine {
class World;
}

class GameTimeScale {
 public:
  static constexpr float kSlowMotionScale = 0.1f;

  static void Pause();   // the pause panel opens
  static void Resume();  // the pause panel closes
  static void EndMatch();
  static void StartSlowMotion();
  // Lifts the slow motion for everybody; a game stopped by anyone stays stopped.
  static void EndSlowMotion();
  static void Reset();    // no pause, no match end, no slow motion: scale 1
  static void Prepare();  // makes the state now, outside the frame's engine stages

  static bool Paused();
  static bool MatchOver();
  static bool InSlowMotion();
  // What the scale is worked out to be now.
  static float Wanted();

  // The per-world state behind the facade.
  class State : public engine::Subsystem {
   public:
    explicit State(engine::World& world);
    ~State() override;
    bool paused = false;
    bool matchOver = false;
    bool slowMotion = false;

   private:
    engine::World& world_;
    engine::ListenerId listener_ = 0;
  };

 private:
  static State& Current();
  static void Apply();
};
