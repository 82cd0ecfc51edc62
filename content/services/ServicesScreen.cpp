/*
 * Builds the one services screen in code and hands its parts to UIGameServicesScreen, which keeps
 * references to the rows, pages, labels and buttons made here. RegisterServices instantiates the
 * template, and BuildScreen then works from the outside in: canvas, dimmed backdrop, panel,
 * heading, two pages, note and back button. The screen's shape is read once during that build and
 * decides both the panel size and the scale of the score rows. The achievement list is also read
 * by the achievement toasts, which look up titles in it by id.
 */
#include "content/services/ServicesScreen.h"

#include <string>

#include "content/audio/GameAudio.h"
#include "content/ui/UiResources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Ui.h"
#include "game/results/GPGSIds.h"

using namespace engine;

namespace content {

namespace {

constexpr int kScreenCanvasOrder = 950;  // over the menus, the match and the toasts; under the screen fade
const Vec2 kReferenceResolution{1920.0f, 1080.0f};
// The panel on a wide screen and on a tall one: the wide panel, shrunk to a
// phone's width, would leave rows too small to read.
const Vec2 kWidePanelSize{1200.0f, 900.0f};
const Vec2 kTallPanelSize{900.0f, 1400.0f};
constexpr float kTallTextScale = 1.5f;   // the score rows' height and text on a tall screen
constexpr float kHeadingSpace = 130.0f;  // above the page
constexpr float kFooterSpace = 210.0f;   // below it: the note and the back button
constexpr float kAchievementRowHeight = 170.0f;
constexpr float kAchievementRowGap = 15.0f;
constexpr float kScoreRowHeight = 52.0f;
constexpr float kScoreRowGap = 5.0f;
constexpr int kScoreRows = 10;

const Color kDim{0.0f, 0.0f, 0.0f, 0.65f};
const Color kPanel{0.10f, 0.11f, 0.16f, 1.0f};  // opaque: nothing beneath reads through
const Color kBackButton{0.98f, 0.55f, 0.20f, 1.0f};
const Color kSubtle{0.78f, 0.80f, 0.86f, 1.0f};

SceneObject& Child(SceneObject& parent, const char* name) {
  return parent.GetWorld().CreateObject(name, &parent.transform);
}

// Anchors spanning the parent between two fractions, with no offsets.
RectTransform& Span(SceneObject& o, Vec2 min, Vec2 max) {
  auto& r = o.AddComponent<RectTransform>();
  r.SetAnchors(min, max);
  r.sizeDelta = {0.0f, 0.0f};
  return r;
}

// A strip across the parent, `height` high, its top `top` below the parent's top.
RectTransform& Strip(SceneObject& o, float top, float height) {
  auto& r = o.AddComponent<RectTransform>();
  r.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  r.pivot = {0.5f, 1.0f};
  // The pivot is on the top edge and y grows upwards, so moving down is negative. The second
  // achievement row has top 185 and height 170, and so covers 185 to 355 below the page's top.
  r.anchoredPosition = {0.0f, -top};
  r.sizeDelta = {0.0f, height};
  return r;
}

TextLabel& Label(SceneObject& o, float size, TextAlignment alignment, Color color = Color::White()) {
  auto& label = o.AddComponent<TextLabel>();
  label.fontSize = size;
  label.alignment = alignment;
  label.color = color;
  return label;
}

Image& Rounded(SceneObject& o, Color color) {
  auto& image = o.AddComponent<Image>();
  image.sprite = RoundedSprite();
  image.color = color;
  return image;
}

// The area between the heading and the footer, where a page's rows stand.
SceneObject& Page(SceneObject& panel, const char* name) {
  SceneObject& page = Child(panel, name);
  auto& r = page.AddComponent<RectTransform>();
  r.Stretch();
  // On a stretched rect this is added to the parent's size: the 1200 by 900 panel gives a page of
  // 1120 by 560.
  r.sizeDelta = {-80.0f, -(kHeadingSpace + kFooterSpace)};
  // The footer is taller than the heading, so the centre moves up by (210 - 130) / 2 = 40. That
  // leaves exactly 130 free above the page and 210 below it.
  r.anchoredPosition = {0.0f, (kFooterSpace - kHeadingSpace) / 2.0f};
  return page;
}

void BuildAchievementRows(SceneObject& page, UIGameServicesScreen& screen) {
  // One row for each authored achievement, in list order. Three rows with their gaps take 540 of
  // the wide page's 560 units, so a fourth would need smaller rows or a taller panel.
  for (std::size_t i = 0; i < AchievementTexts().size(); ++i) {
    SceneObject& row = Child(page, "Achievement");
    Strip(row, static_cast<float>(i) * (kAchievementRowHeight + kAchievementRowGap), kAchievementRowHeight);
    Rounded(row, screen.rowColor);
    UIGameServicesScreen::AchievementRow r;
    r.row = row;
    SceneObject& title = Child(row, "Title");
    // The title takes the upper half and the description the lower, both ending at 0.68 of the
    // width, where the status column begins. Widening one side means moving that shared edge in
    // all three spans.
    Span(title, {0.03f, 0.5f}, {0.68f, 0.95f});
    r.title = Label(title, 44.0f, TextAlignment::Left);
    r.title->bold = true;
    SceneObject& description = Child(row, "Description");
    Span(description, {0.03f, 0.08f}, {0.68f, 0.5f});
    r.description = Label(description, 30.0f, TextAlignment::Left, kSubtle);
    SceneObject& status = Child(row, "Status");
    Span(status, {0.68f, 0.0f}, {0.97f, 1.0f});
    r.status = Label(status, 34.0f, TextAlignment::Right);
    screen.achievementRows.push_back(r);
  }
}

void BuildScoreRows(SceneObject& page, UIGameServicesScreen& screen, float textScale) {
  // Height, gap and font sizes are scaled by the same factor so the text keeps its fit. At 1.5 a
  // row is 78 high with a gap of 7.5, and ten rows take 847.5 of the tall page's 1060 units.
  const float height = kScoreRowHeight * textScale, gap = kScoreRowGap * textScale;
  for (int i = 0; i < kScoreRows; ++i) {
    SceneObject& row = Child(page, "Score");
    Strip(row, static_cast<float>(i) * (height + gap), height);
    UIGameServicesScreen::ScoreRow r;
    r.row = row;
    // The background is kept in the row's record along with the labels, so the screen can reach it
    // later; the achievement rows keep no such reference.
    r.background = Rounded(row, screen.rowColor);
    SceneObject& rank = Child(row, "Rank");
    Span(rank, {0.03f, 0.0f}, {0.2f, 1.0f});
    r.rank = Label(rank, 36.0f * textScale, TextAlignment::Left, kSubtle);
    SceneObject& score = Child(row, "Value");
    Span(score, {0.2f, 0.0f}, {0.55f, 1.0f});
    r.score = Label(score, 38.0f * textScale, TextAlignment::Left);
    r.score->bold = true;
    SceneObject& date = Child(row, "Date");
    Span(date, {0.55f, 0.0f}, {0.97f, 1.0f});
    r.date = Label(date, 32.0f * textScale, TextAlignment::Right, kSubtle);
    screen.scoreRows.push_back(r);
  }
}

void BuildBackButton(SceneObject& panel, UIGameServicesScreen& screen) {
  SceneObject& back = Child(panel, "Back");
  auto& r = back.AddComponent<RectTransform>();
  r.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  r.pivot = {0.5f, 0.0f};
  // Measured from the panel's bottom edge: the button covers 30 to 130, and the note above it 145
  // to 195, so both stay inside the 210 units of footer that the pages leave free. Change these
  // numbers together with kFooterSpace.
  r.anchoredPosition = {0.0f, 30.0f};
  r.sizeDelta = {360.0f, 100.0f};
  Rounded(back, kBackButton);
  screen.backButton = back.AddComponent<Button>();
  back.AddComponent<Focusable>().cancel = true;  // Escape and Start press it where keys move the focus
  SceneObject& text = Child(back, "Text");
  text.AddComponent<RectTransform>().Stretch();
  auto& label = Label(text, 44.0f, TextAlignment::Center);
  label.bold = true;
  label.SetText("Back");
}

void BuildScreen(SceneObject& root) {
  auto& screen = root.AddComponent<UIGameServicesScreen>();
  // Taken from the same list that BuildAchievementRows loops over, so the screen has as many rows
  // as achievements.
  screen.achievements = AchievementTexts();
  screen.leaderboardId = GPGSIds::leaderboard_brumble_board;
  screen.backSfx = Sounds().back;

  // Everything visible hangs from this child while the component sits on the root, so the drawn
  // part can be switched without switching the component itself.
  SceneObject& drawn = Child(root, "Screen");
  drawn.AddComponent<RectTransform>().Stretch();
  auto& canvas = drawn.AddComponent<Canvas>();
  canvas.sortingOrder = kScreenCanvasOrder;
  canvas.referenceResolution = kReferenceResolution;
  screen.screen = drawn;

  // A tap on the dimmed screen closes; the panel over it takes its own taps.
  SceneObject& outside = Child(drawn, "Outside");
  outside.AddComponent<RectTransform>().Stretch();
  outside.AddComponent<Image>().color = kDim;
  screen.outside = outside.AddComponent<Button>();

  // Made after the backdrop, since the panel has to lie over it. This outer object carries the
  // size, which leaves the inner panel's scale free for the timeline.
  SceneObject& fit = Child(drawn, "Fit");
  auto& fitRect = fit.AddComponent<RectTransform>();
  const ScreenState& shape = root.GetWorld().screen;
  // A square screen counts as wide. The same flag picks the text scale of the score rows below, so
  // panel and rows always agree.
  const bool tall = shape.height > shape.width;
  fitRect.sizeDelta = tall ? kTallPanelSize : kWidePanelSize;
  screen.panelFit = fitRect;
  SceneObject& panel = Child(fit, "Panel");  // its own scale is the pop-up's
  panel.AddComponent<RectTransform>().Stretch();
  Rounded(panel, kPanel);
  // The show timeline fades this group and switches whether it takes the pointer.
  panel.AddComponent<CanvasGroup>();
  auto& director = panel.AddComponent<TimelineSequencer>();
  // Real time lets the pop-up play while the game's own time is stopped.
  director.clock = TimelineClock::RealTime;
  screen.director = director;
  screen.showBehavior = &PopupShowTimeline();

  SceneObject& heading = Child(panel, "Heading");
  Strip(heading, 25.0f, 90.0f);
  screen.heading = Label(heading, 64.0f, TextAlignment::Center);
  screen.heading->bold = true;

  // Both pages fill the same area between heading and footer, so they would overlap if shown
  // together; the screen gets a reference to each.
  SceneObject& achievements = Page(panel, "Achievements");
  BuildAchievementRows(achievements, screen);
  screen.achievementsPage = achievements;
  SceneObject& leaderboard = Page(panel, "Leaderboard");
  BuildScoreRows(leaderboard, screen, tall ? kTallTextScale : 1.0f);
  screen.leaderboardPage = leaderboard;

  SceneObject& note = Child(panel, "Note");
  auto& noteRect = note.AddComponent<RectTransform>();
  noteRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  noteRect.pivot = {0.5f, 0.0f};
  noteRect.anchoredPosition = {0.0f, 145.0f};
  noteRect.sizeDelta = {-80.0f, 50.0f};
  screen.note = Label(note, 32.0f, TextAlignment::Center, kSubtle);

  BuildBackButton(panel, screen);
}

}  // namespace

const std::vector<UIGameServicesScreen::AchievementInfo>& AchievementTexts() {
  // Built on the first call and kept for the rest of the run, so references to it stay valid. The
  // ids must match those the game services report, or a toast falls back to showing the id itself.
  static const std::vector<UIGameServicesScreen::AchievementInfo> texts{
      {.id = GPGSIds::achievement_welcome_to_the_jungle,
       .title = "Welcome to the jungle",
       .description = "Sign in to the game services."},
      {.id = GPGSIds::achievement_eternal_rivals,
       .title = "Eternal rivals",
       .description = "Start a match with two players."},
      {.id = GPGSIds::achievement_step_by_step,
       .title = "Step by step",
       .description = "Reach a score of 100 in one match."},
  };
  return texts;
}

void RegisterServices(World& world) {
  // A repeated call does nothing while a screen exists, which keeps a second one from being built.
  if (UIGameServicesScreen::Instance()) return;
  world.Instantiate(Template{.name = "UIGameServicesScreen", .build = BuildScreen});
}

}  // namespace content
