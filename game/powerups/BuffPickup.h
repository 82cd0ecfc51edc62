#pragma once
// A pickup on a grass lane. Each time it is handed out it shows the icon of a
// random effect of its catalogue; the collider that enters its trigger (the
// layer matrix lets only characters reach it) gets a fresh copy of that effect
// in a new effect holder, a toast names the player and the effect, an
// explosion is left at the spot and onPickup (of Collectible) hands the pickup
// back to its pool.
// A player that already holds an effect of the same kind (by its first holder)
// gets a toast saying so and the pickup just vanishes. After any death every
// pickup falls back to the single-player catalogue.
//
// A pickup whose catalogue is empty (or missing) shows nothing and does nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "game/powerups/EffectBehaviorList.h"
#include "game/world/Collectible.h"

namespace Velloran {

class BuffPickup : public Collectible {
 public:
  static constexpr const char* kSinglePlayerScene = "Gameplay-Single";
  static constexpr float kToastSeconds = 2.0f;

  // Authored.
  const EffectBehaviorList* currentEffectBehaviorList = nullptr;  // replaced on creation
  const EffectBehaviorList* singleplayerEffectBehaviorList = nullptr;
  const EffectBehaviorList* multiplayerEffectBehaviorList = nullptr;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
  const engine::Template* explodeFvx = nullptr;

  void SetRandomEffect();
  int Index() const { return index; }
  void SetIndex(int value) { index = value; }
  const EffectBehaviorList* GetEffectBehaviorList() const { return currentEffectBehaviorList; }
  const std::string& Name() const { return name; }
  // Joined to PlayerMovement::OnDeath for the pickup's whole life.
  void RemoveMultiplayerEffects();

  // "<b><color=#0000FF>Player1</color></b> activate <b><color=green>Ink</color></b>"
  static std::string ActivateMessage(const std::string& playerName, const std::string& effectName);
  static std::string DuplicateMessage(const std::string& playerName, const std::string& effectName);
  // Drops every "(Clone)" and trims white space at both ends.
  static std::string DisplayName(std::string copyName);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnTriggerEntry(engine::Collider& other) override;
  void OnDestroy() override;

 private:
  bool HasEffects() const { return currentEffectBehaviorList && currentEffectBehaviorList->Count() > 0; }
  void ChooseEffect();  // the activation steps: index, name, icons
  static void Toast(const std::string& message);

  std::string name;
  int index = 0;
  engine::ListenerId deathListener = 0;
};

}  // namespace Velloran
