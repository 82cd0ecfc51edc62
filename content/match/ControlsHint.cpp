/*
 * Builds the controls hint and runs it until it has faded. BuildControlsHint places a backed label
 * in the player's view and hands the component its action; from then on the component counts that
 * action's performed events, words the text on the first frame, and rewords it when a gamepad
 * comes or goes. Update decides when the fade starts, and the fade ends by switching the whole
 * object off.
 */
#include "content/match/ControlsHint.h"

#include <algorithm>

#include "content/characters/PlayerInput.h"
#include "content/ui/UiResources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace content::match {

namespace {
const Vec2 kHintSize{560.0f, 52.0f};  // canvas units
constexpr float kHintLift = 24.0f;    // above the bottom of the view
const Color kBacking{0.06f, 0.07f, 0.12f, 0.55f};
const Color kText{1.0f, 1.0f, 1.0f, 0.95f};
}  // namespace

// The hop counter joins here and nowhere else: an action set after this has run would leave hops_
// at zero.
void ControlsHint::OnCreate() {
  if (action) listener_ = action->performed.Join([this](const InputContext&) { ++hops_; });
}

// The action outlives this component and its listener holds `this`, so it must leave before the
// component is gone.
void ControlsHint::OnDestroy() {
  if (action && listener_) action->performed.Leave(listener_);
  listener_ = 0;
}

void ControlsHint::BeforeFirstFrame() { ShowText(HoldsPad()); }

// A pad counts once it is in the player's hands: alone, any pad moves the character.
bool ControlsHint::HoldsPad() const {
  const auto& input = Input::System();
  return players <= 1 ? !input.Gamepads().empty() : input.PlayerGamepad(player) >= 0;
}

void ControlsHint::ShowText(bool pad) {
  showsPad_ = pad;
  if (TextLabel* text = label.Get())
    text->SetText(MoveHint(player, players, GetWorld().screen.isMobile, pad) + " to hop");
}

void ControlsHint::Update() {
  // Pads present at the start announce themselves in the first frames, after the text was set.
  if (const bool pad = HoldsPad(); pad != showsPad_) ShowText(pad);
  const TimeState& time = GetWorld().time;
  shown_ += time.deltaTime;
  // Once set, fading_ stays set: a fade that has begun runs to its end.
  if (!fading_ && (hops_ >= hopsBeforeFade || shown_ >= showSeconds || !character.Get())) fading_ = true;
  if (!fading_) return;
  CanvasGroup* g = group.Get();
  // From full alpha this takes fadeSeconds: at 0.6, a frame of 0.03 s takes off 0.05. The floor of
  // 1e-3 keeps a zero fadeSeconds from dividing by zero, and a missing group counts as already
  // faded.
  const float alpha = g ? g->alpha - time.unscaledDeltaTime / std::max(fadeSeconds, 1e-3f) : 0.0f;
  if (g) g->alpha = std::max(alpha, 0.0f);
  if (alpha <= 0.0f) Object().SetActive(false);  // gone: no more layout or drawing this match
}

ControlsHint& BuildControlsHint(SceneObject& canvas, SceneObject* character, int player, int players, Rect view) {
  World& world = canvas.GetWorld();
  const ScreenState& screen = world.screen;
  const float height = static_cast<float>(std::max(screen.height, 1));
  // The higher of the view's bottom and the safe area's: with a safe area starting at 0.04, a view
  // at 0 is lifted to 0.04, while an upper half at 0.5012 stays.
  const Vec2 anchor{view.x + view.width * 0.5f, std::max(view.y, screen.safeArea.y / height)};

  SceneObject& root = world.CreateObject(player == 0 ? "P1 Controls" : "P2 Controls", &canvas.transform);
  auto& rect = root.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.pivot = {0.5f, 0.0f};
  rect.anchoredPosition = {0.0f, kHintLift};
  rect.sizeDelta = kHintSize;
  auto& group = root.AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  auto& backing = root.AddComponent<Image>();
  backing.sprite = RoundedSprite();
  backing.color = kBacking;
  backing.raycastTarget = false;

  SceneObject& text = world.CreateObject("Text", &root.transform);
  text.AddComponent<RectTransform>().Stretch();
  auto& label = text.AddComponent<TextLabel>();
  label.fontSize = 28.0f;
  label.bold = true;
  label.color = kText;
  auto& hint = root.AddComponent<ControlsHint>();
  hint.group = group;
  hint.label = label;
  hint.character = character;
  hint.player = player;
  hint.players = players;
  hint.action = &MoveAction(player, players);
  return hint;
}

}  // namespace content::match
