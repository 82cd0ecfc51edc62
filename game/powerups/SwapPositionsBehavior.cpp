#include "game/powerups/SwapPositionsBehavior.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/match/PlayerMovement.h"

namespace Velloran {

namespace {
void StopHops(engine::SceneObject& character) {
  if (auto* movement = character.GetComponent<PlayerMovement>()) movement->StopAllRoutines();
}

// Where the character stands for gameplay: its body's pose of the last step.
engine::Vec3 Where(const engine::SceneObject& character) {
  const auto* body = character.GetComponent<engine::RigidBody>();
  return body ? body->Position() : character.transform.Position();
}

// The transform at once, for everything that reads it this frame; the body too,
// so that a move the stopped hop asked for cannot carry it back at the next step.
void PlaceAt(engine::SceneObject& character, engine::Vec3 position) {
  character.transform.SetPosition(position);
  if (auto* body = character.GetComponent<engine::RigidBody>()) body->MovePosition(position);
}
}  // namespace

void SwapPositionsBehavior::OnInit(EffectBehaviorComponent& holder) {
  engine::SceneObject& picker = holder.Object();
  engine::World& world = picker.GetWorld();
  effectSfx.Post(picker);

  std::vector<engine::SceneObject*> tagged;
  world.FindAllWithTag(otherPlayersTag, tagged);
  othersPlayers.clear();
  for (engine::SceneObject* o : tagged) {
    if (o != &picker && !o->IsDestroyed()) othersPlayers.emplace_back(o);
  }
  if (othersPlayers.empty()) {
    world.Destroy(holder);
    return;
  }

  engine::Random::InitState(engine::RoundToEven(engine::Time::Now()));
  const int chosenIndex = engine::Random::Range(0, static_cast<int>(othersPlayers.size()));
  engine::SceneObject& chosen = *othersPlayers[static_cast<std::size_t>(chosenIndex)];

  StopHops(picker);
  StopHops(chosen);

  const engine::Vec3 pickerAt = Where(picker);
  const engine::Vec3 chosenAt = Where(chosen);
  if (effectPref) {
    world.Instantiate(*effectPref, pickerAt, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Instantiate(*effectPref, chosenAt, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  PlaceAt(picker, chosenAt);
  PlaceAt(chosen, pickerAt);
  world.Destroy(holder);
}

}  // namespace Velloran
