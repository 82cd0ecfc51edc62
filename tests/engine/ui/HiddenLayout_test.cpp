// What the layout and pointer passes leave out (subtrees that can be neither
// seen nor hit), and hidden panels coming back laid out right on the first
// frame they show, whatever changed while they were hidden.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/timeline/Timeline.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using ui_testing::UiTest;

namespace {

// These tests check that the UI leaves out subtrees that can be neither seen nor hit, and that
// nothing stale shows when they return. The fixture stacks a panel with one item over a
// full-screen backdrop; tests change the panel's group, its geometry or the screen, run a frame,
// then look the item up in the draw list and cast a ray at it. Changes must come before the frame
// that is meant to show them. A second fixture takes one canvas through a series of screens and
// settings, checking that its scale is worked out again each time.
class HiddenLayoutTest : public UiTest {
 protected:
  // A full-screen backdrop, and over it a panel holding one full-panel target.
  struct Scene {
    Canvas* canvas;
    Image* backdrop;
    RectTransform* panel;
    CanvasGroup* group;
    RectTransform* item;
    Image* image;
  };
  Scene Build() {
    Scene s{};
    s.canvas = &MakeCanvas();
    // The backdrop is made before the panel, so it lies underneath and receives a press only where
    // the item does not take it.
    s.backdrop = &MakeRect(*s.canvas, "Backdrop", {0, 0}, {1, 1}).Object().AddComponent<Image>();
    s.panel = &MakeRect(*s.canvas, "Panel", {0, 0}, {1, 1});
    s.group = &s.panel->Object().AddComponent<CanvasGroup>();
    s.item = &MakeRect(*s.panel, "Item", {0, 0}, {1, 1});
    s.image = &s.item->Object().AddComponent<Image>();
    return s;
  }
  // Clearing the alpha alone is not enough: a clear group that still blocks raycasts stays in the
  // draw list and takes presses.
  void Hide(CanvasGroup& g) {
    g.alpha = 0.0f;
    g.blocksRaycasts = g.interactable = false;
  }
  void Show(CanvasGroup& g) {
    g.alpha = 1.0f;
    g.blocksRaycasts = g.interactable = true;
  }
  // The item's entry in the last draw list, or nullptr.
  const UiDrawItem* Listed(const Graphic& g) {
    const auto& list = Ui().DrawList();
    auto it = std::find_if(list.begin(), list.end(), [&](const UiDrawItem& i) { return i.graphic == &g; });
    return it == list.end() ? nullptr : &*it;
  }
};

struct SkipCase {
  const char* what;
  float alpha;
  bool blocks;
  bool active;
  bool canvasOn;
  bool listed;  // in the draw list
  bool hit;     // takes a press at its centre (else the backdrop does)
};

class SkipTest : public HiddenLayoutTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTest, ListsAndHitsOnlyWhatCanBeSeenOrHit) {
  const SkipCase& c = GetParam();
  Scene s = Build();
  s.group->alpha = c.alpha;
  s.group->blocksRaycasts = c.blocks;
  s.panel->Object().SetActive(c.active);
  s.canvas->SetEnabled(c.canvasOn);
  World().RunFrames(1);
  EXPECT_EQ(Listed(*s.image) != nullptr, c.listed);
  // The point is the centre of the 800 x 600 screen, which both the item and the backdrop cover.
  SceneObject* hit = Ui().Raycast({400, 300});
  if (c.hit) {
    EXPECT_EQ(hit, &s.item->Object());
  } else {
    // The backdrop is on the same canvas, so with the canvas switched off there is nothing left to
    // hit.
    EXPECT_EQ(hit, c.canvasOn ? &s.backdrop->Object() : nullptr);
  }
}

// A graphic is dropped only when it is both clear and open to the pointer, or when its object or
// canvas is off. Either a visible alpha or blocking raycasts is enough to keep it listed.
INSTANTIATE_TEST_SUITE_P(
    Groups, SkipTest,
    testing::Values(SkipCase{"shown", 1.0f, true, true, true, true, true},
                    SkipCase{"clear yet blocking: still hit", 0.0f, true, true, true, true, true},
                    SkipCase{"faint, letting the pointer through", 0.4f, false, true, true, true, false},
                    SkipCase{"clear and letting the pointer through", 0.0f, false, true, true, false, false},
                    SkipCase{"a negative alpha counts as clear", -0.5f, false, true, true, false, false},
                    SkipCase{"inactive", 1.0f, true, false, true, false, false},
                    SkipCase{"canvas switched off", 1.0f, true, true, false, false, false}),
    [](const testing::TestParamInfo<SkipCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(HiddenLayoutTest, AHiddenPanelShownAfterAResizeIsFittedOnItsFirstVisibleFrame) {
  Scene s = Build();
  auto& fitter = s.panel->Object().AddComponent<RatioFitter>();
  fitter.aspectMode = AspectMode::FitInParent;
  fitter.aspectRatio = 1.0f;
  Hide(*s.group);
  World().RunFrames(2);
  SetScreen(1000, 400);
  // These frames run with the new screen size while the panel is hidden, so whatever layout they
  // skip has to be made up once it shows.
  World().RunFrames(2);
  EXPECT_EQ(Listed(*s.image), nullptr);

  Show(*s.group);
  World().RunFrames(1);
  const UiDrawItem* item = Listed(*s.image);
  ASSERT_NE(item, nullptr);
  // The largest square inside 1000 x 400 is 400 wide, centred at x = (1000 - 400) / 2 = 300. The
  // point at x = 320 is therefore inside it and the one at x = 200 is not.
  EXPECT_EQ(item->screenRect, (Rect{300, 0, 400, 400}));
  EXPECT_EQ(Ui().Raycast({320, 200}), &s.item->Object());
  EXPECT_EQ(Ui().Raycast({200, 200}), &s.backdrop->Object()) << "beside the fitted square";
}

TEST_F(HiddenLayoutTest, APanelPoppingUpFromClearIsLaidOutRightOnItsFirstVisibleFrame) {
  Scene s = Build();
  auto& fitter = s.panel->Object().AddComponent<RatioFitter>();
  fitter.aspectMode = AspectMode::WidthControlsHeight;
  fitter.aspectRatio = 4.0f;
  World().RunFrames(1);
  // The width of 800 at a ratio of 4 gives a height of 200, centred at y = (600 - 200) / 2 = 200.
  EXPECT_EQ(Listed(*s.image)->screenRect, (Rect{0, 200, 800, 200})) << "fitted to the first screen";
  Hide(*s.group);
  World().RunFrames(1);
  SetScreen(1200, 600);
  s.item->sizeDelta = {-100, 0};  // changed under the hidden panel

  // A fade from clear that takes the pointer only once it is all there.
  TimelineAsset popUp("PopUp");
  popUp.tracks.push_back(
      {.target = "", .property = TrackProperty::Alpha, .length = 0.5, .from = Vec4(0), .to = Vec4(1)});
  // A clip of zero length acts as a switch at 0.5 s. Until then the group lets the pointer
  // through, so the item is listed on account of its alpha alone.
  popUp.tracks.push_back({.target = "",
                          .property = TrackProperty::Interactive,
                          .start = 0.5,
                          .length = 0.0,
                          .from = Vec4(0),
                          .to = Vec4(1)});
  s.panel->Object().AddComponent<TimelineSequencer>().Play(popUp);
  // The first frame it shows at all is laid out for the new screen and the changed item.
  for (int frame = 0; frame < 3 && !Listed(*s.image); ++frame) World().RunFrames(1);
  const UiDrawItem* item = Listed(*s.image);
  ASSERT_NE(item, nullptr);
  EXPECT_GT(item->alpha, 0.0f);
  EXPECT_LT(item->alpha, 1.0f) << "caught on its way up";
  // The panel is now 1200 wide and 1200 / 4 = 300 high, starting at y = 150. The item is 100
  // narrower than the panel and centred in it, so it runs from x = 50 to 1150.
  EXPECT_EQ(item->screenRect, (Rect{50, 150, 1100, 300}));
}

TEST_F(HiddenLayoutTest, ARectMovedUnderAHiddenParentIsPlacedWhenTheParentShows) {
  Scene s = Build();
  s.item->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  s.item->sizeDelta = {100, 50};
  World().RunFrames(1);
  EXPECT_EQ(Listed(*s.image)->screenRect, (Rect{350, 275, 100, 50}));

  Hide(*s.group);
  World().RunFrames(1);
  // Three separate changes are made while hidden: the item's position, its scale and its parent's
  // position. Each must reach the rectangle once the group shows.
  s.item->anchoredPosition = {200, -100};
  s.item->GetTransform().SetLocalScale({2, 2, 1});
  s.panel->anchoredPosition = {-50, 0};
  World().RunFrames(1);
  EXPECT_EQ(Listed(*s.image), nullptr);

  Show(*s.group);
  World().RunFrames(1);
  ASSERT_NE(Listed(*s.image), nullptr);
  // The panel's shift puts its centre at (350, 300), and the item's offset moves that to (550,
  // 200). Doubled to 200 x 100 around its central pivot, the item starts at (450, 150).
  EXPECT_EQ(Listed(*s.image)->screenRect, (Rect{450, 150, 200, 100}));
  EXPECT_EQ(s.item->ScreenRect(), Listed(*s.image)->screenRect) << "the on-demand value agrees";
}

struct ScaleCase {
  const char* what;
  int screenW, screenH;
  Vec2 reference;
  float match;
  float expected;
};

// The parameter is a whole list of steps, not a single case, because the steps have to run on the
// same canvas.
class CanvasScaleTest : public UiTest, public testing::WithParamInterface<std::vector<ScaleCase>> {};

// One canvas through a sequence of screens and settings: each step's scale is
// worked out again from what changed, never left from the step before.
TEST_P(CanvasScaleTest, FollowsEveryChangeOfScreenAndSettings) {
  Canvas& canvas = MakeCanvas();
  // The box is 100 canvas units wide, so its width on screen shows whether the scale also reached
  // the children.
  RectTransform& box = MakeRect(canvas, "box", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100});
  for (const ScaleCase& c : GetParam()) {
    SetScreen(c.screenW, c.screenH);
    canvas.referenceResolution = c.reference;
    canvas.matchWidthOrHeight = c.match;
    World().RunFrames(1);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.expected) << c.what;
    EXPECT_FLOAT_EQ(box.ScreenRect().width, 100.0f * c.expected) << c.what;
  }
}

// The order of the rows matters, as each starts from the state the last one left. With width twice
// and height once the reference, a match of 0.5 gives the square root of 2 x 1, about 1.414, where
// a plain average would give 1.5. A reference of zero means a scale of 1, and the last row repeats
// the first to show that nothing lingers.
INSTANTIATE_TEST_SUITE_P(Sequences, CanvasScaleTest,
                         testing::Values(std::vector<ScaleCase>{
                             {"reference size", 1280, 720, {1280, 720}, 0.5f, 1.0f},
                             {"twice as large", 2560, 1440, {1280, 720}, 0.5f, 2.0f},
                             {"wider: the blend", 2560, 720, {1280, 720}, 0.5f, 1.4142135f},
                             {"match the width", 2560, 720, {1280, 720}, 0.0f, 2.0f},
                             {"match the height", 2560, 720, {1280, 720}, 1.0f, 1.0f},
                             {"another reference", 2560, 720, {640, 720}, 1.0f, 1.0f},
                             {"another reference, by width", 2560, 720, {640, 720}, 0.0f, 4.0f},
                             {"no reference: pixels", 2560, 720, {0, 0}, 0.0f, 1.0f},
                             {"back to the first", 1280, 720, {1280, 720}, 0.5f, 1.0f}}));

}  // namespace
