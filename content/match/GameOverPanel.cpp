// The score labels at the top of each player's view, and the game-over panel:
// a dimmed screen with a card holding the result, this match's score, the
// best score ever and three large rounded buttons.
#include "content/match/GameOverPanel.h"

#include <algorithm>
#include <string>

#include "content/audio/GameAudio.h"
#include "content/characters/CharacterLooks.h"
#include "content/match/MatchTuning.h"
#include "content/match/ScoreVariables.h"
#include "content/ui/UiResources.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"
#include "game/match/HeighChecker.h"
#include "game/match/UIScoreControl.h"
#include "game/results/UIGameOver.h"

using namespace engine;

namespace content::match {

namespace {

constexpr int kGameOverCanvasOrder = 60;  // over the match's labels and the pause button, under the toasts
const Vec2 kReferenceResolution{1280.0f, 720.0f};
const Vec2 kCardSize{640.0f, 460.0f};  // reference units: half the width and two thirds of the height
const Color kCardColor{0.10f, 0.11f, 0.16f, 0.92f};
const Color kDimColor{0.0f, 0.0f, 0.0f, 0.45f};
const Color kButtonColor{0.98f, 0.78f, 0.22f, 1.0f};
const Color kButtonTextColor{0.12f, 0.12f, 0.16f, 1.0f};
const Color kScoreOutline{0.06f, 0.07f, 0.12f, 0.85f};
constexpr float kScoreOutlineWidth = 3.0f;
const Vec2 kOutScoreOffset{-120.0f, -24.0f};  // from the top right corner, clear of the pause button

SceneObject& UiChild(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax) {
  auto& o = parent.GetWorld().CreateObject(name, &parent.transform);
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.sizeDelta = {0.0f, 0.0f};
  return o;
}

TextLabel& Label(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, float size,
                 TextAlignment alignment = TextAlignment::Center) {
  auto& label = UiChild(parent, name, anchorMin, anchorMax).AddComponent<TextLabel>();
  label.fontSize = size;
  label.bold = true;
  label.alignment = alignment;
  label.color = Color::White();
  return label;
}

Button& MakeButton(SceneObject& card, const char* name, const char* text, float left, float right) {
  SceneObject& o = UiChild(card, name, {left, 0.08f}, {right, 0.30f});
  auto& image = o.AddComponent<Image>();
  image.sprite = RoundedSprite();
  image.color = kButtonColor;
  TextLabel& label = Label(o, "Text", {0, 0}, {1, 1}, 34.0f);
  label.color = kButtonTextColor;
  label.SetText(text);
  return o.AddComponent<Button>();
}

// The top left corner of a view, moved inside the safe area (both normalized).
Vec2 ViewTopLeft(Rect view, Rect safe) { return {std::max(view.x, safe.x), std::min(view.YMax(), safe.YMax())}; }

}  // namespace

UIScoreControl& BuildScoreBoard(SceneObject& canvas, const std::vector<SceneObject*>& characters,
                                const std::vector<Rect>& views) {
  SceneObject& board = UiChild(canvas, "ScoreBoard", {0, 0}, {1, 1});
  auto& control = board.AddComponent<UIScoreControl>();
  control.maxTextScale = kLeaderTextScale;
  ScoreVariables& vars = Scores();
  const ScreenState& screen = canvas.GetWorld().screen;
  const Vec2 size{static_cast<float>(std::max(screen.width, 1)), static_cast<float>(std::max(screen.height, 1))};
  const Rect safe{screen.safeArea.x / size.x, screen.safeArea.y / size.y, screen.safeArea.width / size.x,
                  screen.safeArea.height / size.y};
  for (std::size_t p = 0; p < characters.size() && p < 2; ++p) {
    const Vec2 corner = ViewTopLeft(p < views.size() ? views[p] : Rect{0.0f, 0.0f, 1.0f, 1.0f}, safe);
    SceneObject& o = UiChild(board, p == 0 ? "P1 Score" : "P2 Score", corner, corner);
    auto& rect = *o.GetComponent<RectTransform>();
    rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = {32.0f, -24.0f};
    rect.sizeDelta = {260.0f, 80.0f};
    auto& label = o.AddComponent<TextLabel>();
    label.fontSize = 64.0f;
    label.bold = true;
    label.alignment = TextAlignment::TopLeft;
    label.color = characters.size() > 1 ? SkinColor(static_cast<int>(p)) : Color::White();
    // A dark rim: the blue score reads over water, the white one over a pale lane.
    label.outlineColor = kScoreOutline;
    label.outlineWidth = kScoreOutlineWidth;
    label.SetText("0");
    // However a character goes, its label keeps the score and the leader's size but fades, and
    // steps aside to the top right corner, out of the middle of the view that widens over its half.
    auto* checker = characters[p] ? characters[p]->GetComponent<Velloran::HeighChecker>() : nullptr;
    if (checker && characters.size() > 1) {
      const Vec2 topRight{safe.XMax(), safe.YMax()};
      checker->onBeforeDestroy.Join([out = Ref<TextLabel>(label), topRight] {
        TextLabel* l = out.Get();
        if (!l) return;
        l->color.a = kOutScoreAlpha;
        l->alignment = TextAlignment::TopRight;
        RectTransform* r = l->GetRectTransform();
        r->SetAnchors(topRight, topRight);
        r->pivot = {1.0f, 1.0f};
        r->anchoredPosition = kOutScoreOffset;
      });
    }
    control.scores.push_back(
        ScoreData{.score = p == 0 ? &vars.p1Score : &vars.p2Score, .player = characters[p], .textMesh = label});
  }
  return control;
}

UIGameOver& BuildGameOverPanel(World& world) {
  // A canvas of its own, switched off until the screen shows: a hidden panel costs no layout per frame.
  SceneObject& root = world.CreateObject("GameOverCanvas");
  root.AddComponent<RectTransform>();
  auto& canvas = root.AddComponent<Canvas>();
  canvas.referenceResolution = kReferenceResolution;
  canvas.sortingOrder = kGameOverCanvasOrder;
  canvas.SetEnabled(false);
  SceneObject& panel = UiChild(root, "GameOver", {0, 0}, {1, 1});
  auto& group = panel.AddComponent<CanvasGroup>();
  group.alpha = 0.0f;  // out of sight, and out of the pointer's way, until shown
  group.blocksRaycasts = false;
  panel.AddComponent<TimelineSequencer>().clock = TimelineClock::RealTime;
  auto& popup = panel.AddComponent<UIPopup>();
  popup.showBehavior = &PopupShowTimeline();
  popup.hideBehavior = &PopupHideTimeline();
  UiChild(panel, "Dim", {0, 0}, {1, 1}).AddComponent<Image>().color = kDimColor;

  // A card of one shape on every screen: anchored by fractions of a tall phone's
  // screen it would turn into a narrow column with squeezed buttons.
  SceneObject& card = UiChild(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f});
  card.GetComponent<RectTransform>()->sizeDelta = kCardSize;
  auto& cardImage = card.AddComponent<Image>();
  cardImage.sprite = RoundedSprite();
  cardImage.color = kCardColor;

  auto& screen = panel.AddComponent<UIGameOver>();
  ScoreVariables& vars = Scores();
  screen.p1Score = &vars.p1Score;
  screen.p2Score = &vars.p2Score;
  screen.highScore = &vars.highScore;
  screen.bestScore = &vars.bestScore;
  screen.label = Label(card, "Result", {0.05f, 0.74f}, {0.95f, 0.94f}, 56.0f);
  screen.score = Label(card, "Score", {0.05f, 0.48f}, {0.95f, 0.74f}, 96.0f);
  screen.bestLabel = Label(card, "Best", {0.05f, 0.36f}, {0.95f, 0.48f}, 30.0f);
  screen.retryButton = MakeButton(card, "Retry", "Replay", 0.05f, 0.35f);
  screen.leaderboardButton = MakeButton(card, "Leaderboard", "Scores", 0.375f, 0.625f);
  screen.exitButton = MakeButton(card, "Exit", "Menu", 0.65f, 0.95f);
  const GameAudio& sounds = Sounds();
  screen.retrySfx = sounds.retry;
  screen.clickSfx = sounds.click;
  screen.backSfx = sounds.back;
  screen.newBestSfx = sounds.newBest;
  screen.newBestPrefix = "<color=#FFD23F>New best!</color> ";
  screen.revealDelay = kDeathRevealSeconds;  // the death is seen first
  screen.fadeInGradient = FadeCoverGradient();
  screen.fadeOutGradient = FadeUncoverGradient();
  screen.onShown.Join([shown = Ref<Canvas>(canvas)] {
    if (Canvas* c = shown.Get()) c->SetEnabled(true);
  });
  screen.onShown.Join(SaveScores);
  return screen;
}

}  // namespace content::match
