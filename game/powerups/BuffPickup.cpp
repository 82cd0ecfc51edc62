/*
 * Draws an effect on activation and turns a character's contact into a running copy of it.
 * Creation picks the catalogue by scene name and joins the death event; each activation then sets
 * the index, and the trigger later clones whatever that index points at. Index, name and icons
 * describe one effect and have to change together, which ChooseEffect sees to, while
 * SetRandomEffect by itself moves just the index.
 */
#include "game/powerups/BuffPickup.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/match/PlayerMovement.h"
#include "game/powerups/EffectBehaviorComponent.h"
#include "game/results/GameTimeScale.h"
#include "game/results/UINotificationManager.h"

namespace Velloran {

namespace {
constexpr const char* kWhiteSpace = " \t\n\r\f\v";

// Blue for a player whose object's name holds a 1, red for any other.
const char* PlayerColor(const std::string& playerName) {
  // Any 1 in the name is enough: "Player1" and "Player12" are blue, "Player2" is red.
  return playerName.find('1') != std::string::npos ? "0000FF" : "FF0000";
}

std::string Message(const std::string& playerName, const char* verb, const std::string& effectName) {
  return std::string("<b><color=#") + PlayerColor(playerName) + ">" + playerName + "</color></b> " + verb +
         " <b><color=green>" + effectName + "</color></b>";
}
}  // namespace

std::string BuffPickup::ActivateMessage(const std::string& playerName, const std::string& effectName) {
  return Message(playerName, "activate", effectName);
}

std::string BuffPickup::DuplicateMessage(const std::string& playerName, const std::string& effectName) {
  return Message(playerName, "destroy", effectName);
}

std::string BuffPickup::DisplayName(std::string copyName) {
  // The search resumes where the suffix was cut out, so "Ink(Clone)(Clone)" loses both and leaves
  // "Ink".
  for (auto at = copyName.find(engine::kCopySuffix); at != std::string::npos;
       at = copyName.find(engine::kCopySuffix, at)) {
    copyName.erase(at, engine::kCopySuffix.size());
  }
  const auto first = copyName.find_first_not_of(kWhiteSpace);
  if (first == std::string::npos) return {};
  const auto last = copyName.find_last_not_of(kWhiteSpace);
  // For " Ink " first is 1 and last is 3, so three characters are kept.
  return copyName.substr(first, last - first + 1);
}

void BuffPickup::OnCreate() {
  const bool single = GetWorld().ActiveSceneName() == kSinglePlayerScene;
  currentEffectBehaviorList = single ? singleplayerEffectBehaviorList : multiplayerEffectBehaviorList;
  if (!HasEffects())
    engine::Log::Warning("The pickup \"" + Object().name + "\" has no effect to give; it will do nothing");
  if (auto* collider = Object().GetComponent<engine::SphereCollider>()) {
    collider->SetTrigger(true);
  } else {
    engine::Log::Warning("The pickup \"" + Object().name + "\" has no sphere collider");
  }
  deathListener = PlayerMovement::OnDeath.Join([this] { RemoveMultiplayerEffects(); });
  GameTimeScale::Prepare();  // a slow motion may start in a physics step
}

void BuffPickup::OnDestroy() {
  // The joined callback captures this pickup, so it must leave the static event before the pickup
  // goes.
  PlayerMovement::OnDeath.Leave(deathListener);
  deathListener = 0;
}

void BuffPickup::OnActivate() { ChooseEffect(); }

void BuffPickup::SetRandomEffect() {
  const int count = currentEffectBehaviorList ? currentEffectBehaviorList->Count() : 0;
  index = engine::Random::Range(0, count);
}

void BuffPickup::ChooseEffect() {
  SetRandomEffect();
  name = currentEffectBehaviorList ? currentEffectBehaviorList->GetNameByIndex(index) : std::string();
  // An index outside the catalogue gives a null icon, which clears the renderers instead of
  // leaving the previous effect's picture.
  const auto icon = currentEffectBehaviorList ? currentEffectBehaviorList->GetEffectSprite(index) : nullptr;
  for (const auto& renderer : spriteRenderers) {
    if (renderer) renderer->sprite = icon;
  }
}

void BuffPickup::RemoveMultiplayerEffects() {
  if (IsDestroyed()) return;  // going with the same flush: nothing left to show
  currentEffectBehaviorList = singleplayerEffectBehaviorList;
  if (currentEffectBehaviorList && index < currentEffectBehaviorList->Count()) {
    // The index now points into another catalogue, so it is kept just when the same name stands at
    // the same place. With "Ink" at index 2 in both lists nothing changes; if index 2 now holds
    // another name, a new effect is drawn.
    const std::vector<std::string> names = currentEffectBehaviorList->GetBehaviorNames();
    if (index >= 0 && names[static_cast<std::size_t>(index)] == name) return;  // keeps its effect and icon
  }
  ChooseEffect();
}

void BuffPickup::OnTriggerEntry(engine::Collider& other) {
  // A contact reported after the pickup was switched off gives nothing.
  if (!HasEffects() || !Object().ActiveInHierarchy()) return;
  // The character is the object of the body the collider belongs to (its own, for a character's box).
  engine::RigidBody* body = other.AttachedRigidBody();
  engine::SceneObject& player = body ? body->Object() : other.Object();

  std::unique_ptr<EffectBehavior> copy = currentEffectBehaviorList->GetEffectBehaviorInstance(index);
  // SetIndex accepts any number, and an index outside the catalogue yields no copy.
  if (!copy) return;
  copy->name = DisplayName(std::move(copy->name));

  // Only the first holder counts: one of the same kind of effect is not taken twice.
  if (auto* held = player.GetComponent<EffectBehaviorComponent>()) {
    const EffectBehavior* heldEffect = held->Behavior();
    const EffectBehavior& taken = *copy;
    // The dynamic types are compared, not names or settings, so two Ink assets with different
    // durations count as the same kind.
    if (heldEffect && typeid(*heldEffect) == typeid(taken)) {
      Toast(DuplicateMessage(player.name, copy->name));
      Object().SetActive(false);
      return;
    }
  }

  // The name is taken out first because the copy is moved into the holder on the next line.
  const std::string effectName = copy->name;
  // A new holder is added even beside one with a different effect, so several effects can run at
  // once. SetBehavior calls OnInit immediately, so the effect has started before the toast shows.
  player.AddComponent<EffectBehaviorComponent>().SetBehavior(std::move(copy));
  Toast(ActivateMessage(player.name, effectName));
  if (explodeFvx) GetWorld().Instantiate(*explodeFvx, GetTransform().Position(), GetTransform().Rotation());
  // Raised last, since a listener hands the pickup back to its pool and the explosion above still
  // needs its position and rotation.
  if (onPickup.HasListeners()) onPickup.Raise(Object());
}

void BuffPickup::Toast(const std::string& message) {
  if (UINotificationManager* toasts = UINotificationManager::Instance()) toasts->ShowMessage(message, kToastSeconds);
}

}  // namespace Velloran
