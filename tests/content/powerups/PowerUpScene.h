#pragma once
// Small worlds for the power-ups' tests: a floor, one or two characters made
// as the game makes them ("Player1", "Player2", tagged "Player", each with a
// vignette volume under it, a skinned body and a move action bound to a
// virtual control), the toasts, and helpers to start an effect on a character
// as a pickup does and to read what it left.
#include <memory>
#include <string>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/powerups/PowerUps.h"
#include "content/ui/UiResources.h"
#include "engine/render/Render.h"
#include "game/powerups/BuffPickup.h"
#include "game/powerups/EffectBehaviorComponent.h"
#include "game/results/GameTimeScale.h"
#include "game/results/UINotificationManager.h"
#include "game/world/Playfield.h"
#include "tests/game/match/CharacterScene.h"

namespace testing_support {

class PowerUpTest : public CharacterTest {
 protected:
  PowerUpTest() {
    content::RegisterUiResources(World());
    // Made up front, as the game does at start: a subsystem made on first use
    // inside a frame's input stage would be added to the list being walked.
    Sounds();
  }

  // A character standing at (x, rest height, z); player 1 moves through "Test/Move1", player 2 "Test/Move2".
  engine::SceneObject& MakePlayer(int player, engine::Vec3 at, float jumpDuration = 0.1f) {
    const std::string path = "Test/Move" + std::to_string(player);
    engine::InputAction& move = In().AddAction("Move" + std::to_string(player), player - 1);
    move.AddBinding(engine::InputBinding::Control(path));
    engine::SceneObject* made = nullptr;
    World().Build([&] {
      engine::SceneObject& o = World().CreateObject("Player" + std::to_string(player));
      o.transform.SetPosition(at);
      o.AddComponent<engine::Animator>();
      Velloran::AddCharacterParts(o, TestCharacterParts(move, jumpDuration));

      engine::SceneObject& body = World().CreateObject("Body", &o.transform);
      body.transform.SetLocalPosition({0.0f, -0.3f, 0.0f});  // feet on the ground, as the game's looks stand
      auto& skin = body.AddComponent<engine::SkinnedMeshRenderer>();
      skin.sharedMesh =
          engine::MeshBuilder().Box(engine::Vec3(0.0f), engine::Vec3(0.6f), engine::Color::White()).Build("B");

      engine::SceneObject& view = World().CreateObject("Volume", &o.transform);
      view.AddComponent<engine::PostProcessVolume>().sharedProfile = VignetteProfile();
      made = &o;
    });
    return *made;
  }
  void Press(int player, engine::Vec2 value = {0.0f, 1.0f}) {
    In().QueueControlWrite("Test/Move" + std::to_string(player), value);
    World().RunFrames(1);
  }

  static std::shared_ptr<engine::PostProcessProfile> VignetteProfile() {
    auto profile = std::make_shared<engine::PostProcessProfile>("View");
    profile->vignette = engine::Vignette{.intensity = 0.0f};
    return profile;
  }
  static float Vignette(engine::SceneObject& player) {
    auto* volume = player.GetComponentInChildren<engine::PostProcessVolume>();
    return volume->Profile()->TryGetVignette()->intensity;
  }

  // Starts a fresh copy of `effect` on `player` in a new holder, as a pickup does.
  Velloran::EffectBehaviorComponent& Give(engine::SceneObject& player, const Velloran::EffectBehavior& effect) {
    auto& holder = player.AddComponent<Velloran::EffectBehaviorComponent>();
    holder.SetBehavior(effect.Clone());
    return holder;
  }
  static int Holders(const engine::SceneObject& player) {
    std::vector<Velloran::EffectBehaviorComponent*> found;
    player.GetComponents(found);
    return static_cast<int>(found.size());
  }

  // A pickup from the content's template, standing where the spawner puts one: (x, 1, z).
  Velloran::BuffPickup& MakePickup(engine::Vec3 at, const engine::Template& t = content::PickupTemplate()) {
    engine::SceneObject& o = World().Instantiate(t, at, engine::Quat(1, 0, 0, 0));
    return *o.GetComponent<Velloran::BuffPickup>();
  }
  // Hands the pickup out again until it shows the effect at `index`.
  static void ShowEffect(Velloran::BuffPickup& pickup, int index) {
    for (int i = 0; i < 200 && pickup.Index() != index; ++i) {
      pickup.Object().SetActive(false);
      pickup.Object().SetActive(true);
    }
    ASSERT_EQ(pickup.Index(), index);
  }

  // The texts of the toasts shown so far (each message keeps its last text).
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    std::vector<UINotificationMessage*> messages;
    World().FindObjectsOfType(messages);
    for (auto* m : messages) texts.push_back(m->textMesh->Text());
    return texts;
  }
  int CountNamed(const std::string& name) {
    int n = 0;
    for (engine::Transform* root : World().Roots()) n += root->Object().name == name && !root->Object().IsDestroyed();
    return n;
  }
};

}  // namespace testing_support
