// Rectangles resolving to screen pixels: anchors, pivots, sizes, scale, canvas
// scaling, aspect-ratio fitting and the draw list.
#include <gmock/gmock.h>

#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using ui_testing::UiTest;

namespace {

// These tests pin down how UI rectangles become screen pixels and in what order graphics are
// drawn. Each builds a canvas and a few rectangles through the shared fixture, then reads the
// result either on demand through ScreenRect or, after running a frame, from the layout pass and
// its draw list. Screen coordinates start at the bottom left with y going up. Screen sizes and
// component settings have to be in place before the frame whose result is checked; aspect fitting
// and the draw list are read only after such a frame.
struct LayoutCase {
  const char* what;
  int screenW, screenH;
  // The size is the parent's size times the span between the anchors, plus sizeDelta. The pivot is
  // a fraction of the rectangle, and position moves that pivot away from the matching point
  // between the anchors.
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect expected;  // screen pixels
};

class AnchorLayoutTest : public UiTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchorLayoutTest, ResolvesToTheExpectedScreenRectangle) {
  const LayoutCase& c = GetParam();
  SetScreen(c.screenW, c.screenH);
  Canvas& canvas = MakeCanvas();
  RectTransform& r = MakeRect(canvas, "r", c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
  // No frame has run yet, so this value has to be worked out on demand from the anchors and the
  // canvas.
  EXPECT_EQ(r.ScreenRect(), c.expected);
  World().RunFrames(1);  // the layout pass agrees with the on-demand value
  EXPECT_EQ(r.ScreenRect(), c.expected);
}

// In the corner case the pivot lands at (800 - 10, 600 - 10) = (790, 590), and taking off the size
// of 100 x 50 leaves (690, 540). In the inset case sizeDelta shrinks 1920 x 1080 to 1880 x 1060,
// and the central pivot splits the loss evenly, giving (20, 10). Anchors may lie outside 0 to 1,
// as the last case shows by placing a rectangle wholly off screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, AnchorLayoutTest,
    testing::Values(
        LayoutCase{"stretched", 800, 600, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 800, 600}},
        LayoutCase{"stretched with insets",
                   1920,
                   1080,
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-40, -20},
                   {20, 10, 1880, 1060}},
        LayoutCase{"centred box",
                   800,
                   600,
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {300, 250, 200, 100}},
        LayoutCase{"centred box, portrait",
                   600,
                   800,
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {200, 350, 200, 100}},
        LayoutCase{"top-right corner, pivot at its corner",
                   800,
                   600,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {100, 50},
                   {690, 540, 100, 50}},
        LayoutCase{"bottom-left corner, pivot at its corner",
                   1280,
                   720,
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {16, 8},
                   {64, 32},
                   {16, 8, 64, 32}},
        LayoutCase{"top strip", 1000, 500, {0.1f, 0.9f}, {0.9f, 1}, {0.5f, 1}, {0, 0}, {0, 0}, {100, 450, 800, 50}},
        LayoutCase{"one parent width to the left",
                   800,
                   600,
                   {-1, 0},
                   {0, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 0},
                   {-800, 0, 800, 600}}),
    [](const testing::TestParamInfo<LayoutCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(UiTest, ChildrenResolveInsideTheirParentWithItsScale) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = MakeRect(canvas, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100});
  // The child spans the right half of the panel, 100 wide, less 20. Centred on x = 550, it runs
  // from 510 to 590.
  RectTransform& child = MakeRect(panel, "child", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
  EXPECT_EQ(panel.ScreenRect(), (Rect{400, 300, 200, 100}));
  EXPECT_EQ(child.ScreenRect(), (Rect{510, 300, 80, 100}));

  panel.GetTransform().SetLocalScale({2, 0.5f, 1});  // scale applies around the pivot, to children too
  EXPECT_EQ(panel.ScreenRect(), (Rect{400, 300, 400, 50}));
  // The child began 110 to the right of the panel's pivot; doubled, that is 220, so it starts at
  // 400 + 220 = 620. Its width doubles to 160 and its height halves to 50.
  EXPECT_EQ(child.ScreenRect(), (Rect{620, 300, 160, 50}));

  Vec2 local;
  ASSERT_TRUE(child.ScreenPointToLocalPoint({700, 325}, local));
  EXPECT_EQ(local, Vec2(0, 0));  // the child's pivot
  // Going back to local units undoes the scale: (500 - 400) / 2 = 50 and (325 - 300) / 0.5 = 50.
  ASSERT_TRUE(panel.ScreenPointToLocalPoint({500, 325}, local));
  EXPECT_EQ(local, Vec2(50, 50));
  // GetRect is in the child's own units, measured from its pivot, so the panel's scale does not
  // show in it.
  EXPECT_EQ(child.GetRect(), (Rect{-40, -50, 80, 100}));
}

TEST_F(UiTest, AReferenceResolutionScalesTheCanvasToTheScreen) {
  SetScreen(2160, 3840);
  Canvas& canvas = MakeCanvas();
  canvas.referenceResolution = {1080, 1920};
  EXPECT_EQ(canvas.PixelSize(), Vec2(2160, 3840));
  // Both axes agree here, 2160 / 1080 and 3840 / 1920, so the scale is 2 whatever the match
  // setting.
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
  EXPECT_EQ(canvas.Size(), Vec2(1080, 1920));
  RectTransform& button = MakeRect(canvas, "b", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 120});
  // In canvas units the button is centred on x = 540 and starts at (340, 100) with a size of 400 x
  // 120. Each of these is then doubled.
  EXPECT_EQ(button.ScreenRect(), (Rect{680, 200, 800, 240}));
}

TEST_F(UiTest, DrawListFollowsCanvasOrderHierarchyAndGroupAlpha) {
  // The canvas with the higher order is made first, so a list in plain creation order would fail
  // this test.
  Canvas& top = MakeCanvas(5);
  Canvas& bottom = MakeCanvas(0);
  RectTransform& a = MakeRect(top, "a", {0, 0}, {1, 1});
  a.Object().AddComponent<Image>();
  a.Object().AddComponent<CanvasGroup>().alpha = 0.5f;
  RectTransform& a1 = MakeRect(a, "a1", {0, 0}, {0.5f, 1});
  a1.Object().AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& label = a1.Object().AddComponent<TextLabel>();
  RectTransform& b = MakeRect(bottom, "b", {0, 0}, {1, 1});
  auto& image = b.Object().AddComponent<Image>();
  RectTransform& hidden = MakeRect(bottom, "hidden", {0, 0}, {1, 1});
  hidden.Object().AddComponent<Image>();
  hidden.Object().SetActive(false);

  World().RunFrames(1);
  const auto& list = Ui().DrawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].graphic, &image);
  EXPECT_EQ(list[1].graphic, a.Object().GetComponent<Image>());
  EXPECT_FLOAT_EQ(list[1].alpha, 0.5f);
  EXPECT_EQ(list[2].graphic, &label);
  // Group alphas multiply down the hierarchy: 0.5 from the parent times 0.5 from the label's own
  // group.
  EXPECT_FLOAT_EQ(list[2].alpha, 0.25f);
  EXPECT_EQ(list[2].screenRect, (Rect{0, 0, 400, 600}));
}

// The draw order follows the canvases' orders as they stand at each pass (ties by
// creation), forgets a canvas once it is gone, and keeps an object's switched-on
// graphics in component order past one destroyed between them.
TEST_F(UiTest, DrawOrderFollowsCanvasOrdersAsTheyChange) {
  Canvas& first = MakeCanvas(0);
  Canvas& second = MakeCanvas(0);
  Canvas& third = MakeCanvas(1);
  auto graphicOf = [&](Canvas& c) { return &MakeRect(c, "r", {0, 0}, {1, 1}).Object().AddComponent<Image>(); };
  const Graphic* a = graphicOf(first);
  const Graphic* b = graphicOf(second);
  RectTransform& many = MakeRect(third, "many", {0, 0}, {1, 1});
  const Graphic* c1 = &many.Object().AddComponent<Image>();
  Image& dropped = many.Object().AddComponent<Image>();
  const Graphic* c2 = &many.Object().AddComponent<TextLabel>();
  many.Object().AddComponent<Image>().SetEnabled(false);  // switched off: never drawn
  // The draw list is rebuilt by a frame, so this runs one first and then copies out the pointers.
  // They are only compared, never followed, which lets the test keep them after their objects are
  // destroyed.
  auto order = [&] {
    World().RunFrames(1);
    std::vector<const Graphic*> out;
    for (const UiDrawItem& item : Ui().DrawList()) out.push_back(item.graphic);
    return out;
  };
  using List = std::vector<const Graphic*>;
  EXPECT_EQ(order(), (List{a, b, c1, &dropped, c2}));
  World().Destroy(dropped);
  first.sortingOrder = 2;
  // The orders are now 2, 0 and 1 for first, second and third, so second is drawn first. The label
  // keeps its place after the first image although the one between them is gone.
  EXPECT_EQ(order(), (List{b, c1, c2, a}));
  third.sortingOrder = -1;
  second.sortingOrder = 2;
  // First and second now tie at 2, and the canvas made earlier goes first, so a comes before b.
  EXPECT_EQ(order(), (List{c1, c2, a, b}));
  World().Destroy(first.Object());
  EXPECT_EQ(order(), (List{c1, c2, b}));
}

struct FitCase {
  AspectMode mode;
  float ratio;
  Rect expected;  // inside an 800 x 400 canvas
};

class AspectFitTest : public UiTest, public testing::WithParamInterface<FitCase> {};

// The box starts as 100 x 100 in the centre of the canvas, at (350, 150). The fitter does its work
// during the layout pass, so the frame must run before the rectangle is read.
TEST_P(AspectFitTest, SizesTheRectangleInTheLayoutPass) {
  SetScreen(800, 400);
  Canvas& canvas = MakeCanvas();
  RectTransform& r = MakeRect(canvas, "r", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto& fitter = r.Object().AddComponent<RatioFitter>();
  fitter.aspectMode = GetParam().mode;
  fitter.aspectRatio = GetParam().ratio;
  World().RunFrames(1);
  EXPECT_EQ(r.ScreenRect(), GetParam().expected);
}

// Width in control at a ratio of 2 gives 100 / 2 = 50 high; height in control gives 200 wide.
// Fitting a square inside 800 x 400 is limited by the height, while enveloping must cover the
// width and so spills over by 200 above and below. A ratio of zero leaves the box as it was, as
// the None mode does.
INSTANTIATE_TEST_SUITE_P(Modes, AspectFitTest,
                         testing::Values(FitCase{AspectMode::None, 2.0f, {350, 150, 100, 100}},
                                         FitCase{AspectMode::WidthControlsHeight, 2.0f, {350, 175, 100, 50}},
                                         FitCase{AspectMode::HeightControlsWidth, 2.0f, {300, 150, 200, 100}},
                                         FitCase{AspectMode::FitInParent, 1.0f, {200, 0, 400, 400}},
                                         FitCase{AspectMode::FitInParent, 4.0f, {0, 100, 800, 200}},
                                         FitCase{AspectMode::EnvelopeParent, 1.0f, {0, -200, 800, 800}},
                                         FitCase{AspectMode::FitInParent, 0.0f, {350, 150, 100, 100}}));

}  // namespace
