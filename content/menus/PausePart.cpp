#include "content/menus/PausePart.h"

#include "content/audio/GameAudio.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/PlayerInput.h"
#include "content/menus/MenuWidgets.h"
#include "content/menus/SettingsContent.h"
#include "content/scenes/Gameplay.h"
#include "content/ui/UiResources.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Ui.h"
#include "game/display/UIViewportArea.h"
#include "game/match/OnScreenSwipe.h"
#include "game/match/PlayerMovement.h"
#include "game/match/SkinChanger.h"
#include "game/menus/UIGameplaySettings.h"
#include "game/menus/UIKeyBindings.h"

using namespace engine;

namespace content {

namespace {

using menus::Palette;

constexpr int kPauseCanvasOrder = 50;   // over the match's labels, under the toasts and the fade
constexpr int kSwipeCanvasOrder = -10;  // under every other canvas: a button always wins the press
constexpr float kSwipeRange = 50.0f;
constexpr float kShadeBleed = 4000.0f;  // canvas units the pause's shade reaches beyond its panel

const std::vector<menus::ControlRow>& PauseControlRows(int players) {
  // Alone, a player moves with either keyboard layout and player 1's gamepad buttons: the
  // gamepad row stands under player 1's keys, as in the menu's settings, not under the second layout.
  static const std::vector<menus::ControlRow> one = {
      {"Keys 1", "Player1/Move", false}, {"Gamepad", "Player1/Move", true}, {"Keys 2", "Player2/Move", false}};
  if (players > 1) return menus::MenuControlRows();
  return one;
}

// A swipe control over the part of the screen where a player's view is drawn,
// following that view as it widens once the other player is out.
void BuildSwipeArea(World& world, Transform& canvas, int player, Camera* camera) {
  SceneObject& area = world.CreateObject("SwipeArea", &canvas);
  area.AddComponent<RectTransform>().Stretch();
  if (camera) area.AddComponent<UIViewportArea>().viewCamera = camera;
  // The knob is the whole area: it takes the presses, and its small moves show nowhere.
  SceneObject& knob = world.CreateObject("Swipe", &area.transform);
  knob.AddComponent<RectTransform>().Stretch();
  auto& target = knob.AddComponent<Image>();
  target.color = Color::Clear();
  auto& swipe = knob.AddComponent<OnScreenSwipe>();
  swipe.m_MovementRange = kSwipeRange;
  swipe.SetControlPath(std::string(kSwipeControlPaths[player]));
}

void BuildSwipeAreas(GameplayScene& scene) {
  World& world = scene.world;
  SceneObject& root = world.CreateObject("SwipeCanvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = kSwipeCanvasOrder;
  for (int p = 0; p < scene.players; ++p) {
    Camera* camera = p < static_cast<int>(scene.cameras.size()) && scene.cameras[static_cast<std::size_t>(p)]
                         ? scene.cameras[static_cast<std::size_t>(p)]->GetComponentInChildren<Camera>(true)
                         : nullptr;
    BuildSwipeArea(world, root.transform, p, camera);
  }
}

void DressSingleCharacter(GameplayScene& scene) {
  if (scene.players != 1 || scene.characters.empty() || !scene.characters[0]) return;
  auto* renderer = scene.characters[0]->GetComponentInChildren<SkinnedMeshRenderer>(true);
  if (!renderer) return;
  auto& skin = renderer->Object().AddComponent<SkinChanger>();
  skin.skins.assign(CharacterAssets().skins.begin(), CharacterAssets().skins.end());
}

void BuildPausePanel(GameplayScene& scene) {
  World& world = scene.world;
  SceneObject& safe = menus::MakeScreen(world, "PauseCanvas", kPauseCanvasOrder);
  menus::AddFocusNavigation(safe.transform.Parent()->Object());
  Button& pause =
      menus::MakeButton(world, safe.transform, "PauseButton", "II",
                        {.anchor = {1.0f, 1.0f}, .position = {-80, -70}, .size = {104, 96}}, {.fontSize = 44.0f});
  menus::MarkCancel(pause, false);  // Escape pauses; the arrows never walk to it during play

  UIPopup& popup = menus::MakePanel(world, safe.transform, "PausePanel", false, true);
  Transform& p = popup.GetTransform();
  SceneObject& shade = world.CreateObject("Shade", &p);
  // Past the safe area on every side, over a notch's band and a home bar too: the whole screen dims.
  auto& shadeRect = shade.AddComponent<RectTransform>();
  shadeRect.Stretch();
  shadeRect.sizeDelta = {kShadeBleed, kShadeBleed};
  shade.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.35f};  // and it takes the presses meant for the play area
  menus::MakeCard(world, p, {.position = {0, -10}, .size = {1000, 940}});
  menus::MakeLabel(world, p, "Title", "Paused", {.position = {0, 390}, .size = {900, 110}}, 80.0f, true);
  Button& resume = menus::MakeButton(world, p, "ResumeButton", "Resume", {.position = {-200, 270}, .size = {360, 110}},
                                     {.fill = Palette::kPrimary, .text = Palette::kText, .fontSize = 50.0f});
  menus::MarkCancel(resume);
  Button& back = menus::MakeButton(world, p, "BackButton", "Main Menu", {.position = {200, 270}, .size = {360, 110}},
                                   {.fontSize = 44.0f});
  const menus::SettingsWidgets w = menus::BuildVolumesAndControls(world, p, 140.0f, PauseControlRows(scene.players));

  auto& settings = popup.Object().AddComponent<UIGameplaySettings>();
  settings.pauseButton = pause;
  settings.resumeButton = resume;
  settings.backButton = back;
  settings.musicSlider = w.music;
  settings.sfxSlider = w.sfx;
  settings.clickSfx = Sounds().click;
  settings.backSfx = Sounds().back;
  settings.musicVolume = Sounds().musicVolume;
  settings.sfxVolume = Sounds().sfxVolume;
  settings.fadeInGradient = FadeCoverGradient();
  settings.fadeOutGradient = FadeUncoverGradient();
  for (SceneObject* character : scene.characters) {
    const auto* movement = character ? character->GetComponent<Velloran::PlayerMovement>() : nullptr;
    if (movement && movement->MoveAction()) settings.heldActions.push_back(movement->MoveAction());
  }
  if (scene.players == 1) {
    // The one-player action takes its keys from the two players' actions.
    if (auto* bindings = w.bindings) bindings->onRebound = [] { MoveAction(0, 1); };
  }
}

}  // namespace

void BuildPausePart(GameplayScene& scene) {
  BuildPausePanel(scene);
  if (Screen::IsMobile()) BuildSwipeAreas(scene);
  DressSingleCharacter(scene);
}

}  // namespace content
