/*
 * Runs the bot-played match behind the menu as a loop that Update drives while playing_ is set.
 * Play hides the backdrop, lets the bot in and builds the first run at once. When the character's
 * handle goes empty, Update waits, tears the run down and builds the next one on its following
 * call. Each build records the roots it added to the world, and teardown destroys by that record.
 */
#include "content/menus/AttractDemo.h"

#include <algorithm>

#include "content/bot/AutoplayBot.h"
#include "content/characters/Character.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/PlayerCamera.h"
#include "content/world/LayerMatrix.h"
#include "content/world/WorldContent.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/match/PlayerMovement.h"

namespace content {

engine::InputAction& AttractDemo::MoveAction() {
  constexpr std::string_view kName = "Attract/Move";
  engine::InputSystem& input = engine::Input::System();
  // Looked up by name first, so that every run shares one action and the control is bound only
  // once.
  if (engine::InputAction* existing = input.FindAction(kName)) return *existing;
  engine::InputAction& action = input.AddAction(std::string(kName));
  action.AddBinding(engine::InputBinding::Control(kControlPath));
  return action;
}

void AttractDemo::Play() {
  if (playing_) return;
  playing_ = true;
  if (engine::SceneObject* b = backdrop.Get()) b->SetActive(false);
  GetWorld().GetSubsystem<AutoplayBot>().SetAttractPlay(true);
  BuildRun();
}

// Also from inside the frame's input step: nothing is made here, only let go.
void AttractDemo::Stop() {
  // Makes a repeated call harmless: OnDestroy calls Stop even when play has already ended.
  if (!playing_) return;
  playing_ = false;
  buildNextFrame_ = false;
  TearDownRun();
  if (engine::SceneObject* b = backdrop.Get(); b && !b->IsDestroyed()) b->SetActive(true);
  if (auto* bot = GetWorld().FindSubsystem<AutoplayBot>()) bot->SetAttractPlay(false);
}

void AttractDemo::OnDestroy() { Stop(); }

void AttractDemo::Update() {
  if (!playing_) return;
  if (buildNextFrame_) {  // the last run's objects went at the end of the previous frame
    buildNextFrame_ = false;
    BuildRun();
    return;
  }
  if (character_.Get()) return;
  const double now = GetWorld().time.realTime;
  // A negative value means the loss is not yet timed. Noticed at real time 10.0 with
  // restartSeconds at 1.5, the run is torn down on the first update at 11.5 or later.
  if (goneSince_ < 0.0) goneSince_ = now;
  if (now - goneSince_ < restartSeconds) return;
  TearDownRun();
  buildNextFrame_ = true;
}

void AttractDemo::BuildRun() {
  engine::World& world = GetWorld();
  const auto roots = world.Roots();
  rootsBefore_.assign(roots.begin(), roots.end());
  ApplyLayerMatrix();  // before any collider is made
  BuildWorld(world, {.pickupTemplate = nullptr});
  world.Build([&] {
    engine::SceneObject& character = BuildCharacter(world, {.player = 0, .players = 1, .skin = runs_ % kSkinCount});
    // Before its creation moments, which join and enable the action.
    character.GetComponent<Velloran::PlayerMovement>()->moveAction = &MoveAction();
    BuildPlayerView(world, character, 0, 1);
    character_ = character;
  });
  for (engine::Transform* root : world.Roots()) {
    // A root missing from the snapshot taken before building belongs to this run.
    if (std::find(rootsBefore_.begin(), rootsBefore_.end(), root) == rootsBefore_.end()) {
      objects_.emplace_back(root->Object());
    }
  }
  rootsBefore_.clear();
  goneSince_ = -1.0;
  ++runs_;
}

void AttractDemo::TearDownRun() {
  engine::World& world = GetWorld();
  for (const auto& o : objects_) {
    if (engine::SceneObject* object = o.Get()) world.Destroy(*object);
  }
  objects_.clear();
  character_ = nullptr;
}

}  // namespace content
