// Pixel facts of the UI drawing: labels in their colours inside their
// rectangles, underlines, image fills, canvas-group alpha, and a missing font.
#include <gtest/gtest.h>

#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/Ui.h"
#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;
using gl_testing::GlTest;
using gl_testing::Rgba;

namespace {

class UiDrawTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    MakeCamera({0, 0, 1, 1}, Color::Black());
    canvas = &World().CreateObject("Canvas").AddComponent<Canvas>();
  }
  // A rectangle of `size` pixels with its lower-left corner at `corner`.
  SceneObject& MakeRect(Vec2 corner, Vec2 size) {
    SceneObject& o = World().CreateObject("Rect", &canvas->GetTransform());
    auto& r = o.AddComponent<RectTransform>();
    r.SetAnchors({0, 0}, {0, 0});
    r.pivot = {0, 0};
    r.anchoredPosition = corner;
    r.sizeDelta = size;
    return o;
  }
  // Pixels of roughly colour `c` inside and outside `r`.
  void Count(Rgba c, Rect r, int& inside, int& outside) const {
    inside = outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Rgba p = At(x, y);
        if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) > 40) continue;
        (r.Contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
      }
  }
  Canvas* canvas = nullptr;
};

TEST_F(UiDrawTest, ALabelDrawsItsColoursInsideItsRectangle) {
  SceneObject& o = MakeRect({40, 60}, {240, 60});
  auto& label = o.AddComponent<TextLabel>();
  label.color = {1, 1, 0, 1};
  label.fontSize = 40;
  label.SetText("<color=#00FFFF>AB</color><b>CD</b> <u>e</u>");
  Draw();
  const Rect rect{40, 60, 240, 60};
  int yellowIn = 0, yellowOut = 0, cyanIn = 0, cyanOut = 0;
  Count({255, 255, 0, 255}, rect, yellowIn, yellowOut);
  Count({0, 255, 255, 255}, rect, cyanIn, cyanOut);
  EXPECT_GT(yellowIn, 150);
  EXPECT_GT(cyanIn, 100);
  EXPECT_EQ(yellowOut, 0);
  EXPECT_EQ(cyanOut, 0);
  // The cyan run comes first, on the left.
  int cyanMaxX = 0, yellowMinX = kWidth;
  for (int y = 60; y < 120; ++y)
    for (int x = 40; x < 280; ++x) {
      const Rgba p = At(x, y);
      if (p.b > 200 && p.r < 50) cyanMaxX = std::max(cyanMaxX, x);
      if (p.r > 200 && p.b < 50) yellowMinX = std::min(yellowMinX, x);
    }
  EXPECT_LT(cyanMaxX, yellowMinX + 2);

  // The yellow words, "CD" and the underlined "e", split by the space between
  // them (wider than the gap between two letters).
  auto yellow = [&](int x, int y) {
    const Rgba p = At(x, y);
    return p.r > 200 && p.g > 200 && p.b < 60;
  };
  std::vector<std::pair<int, int>> words;  // [first, last] columns
  for (int x = 40, gap = 99; x < 280; ++x) {
    bool any = false;
    for (int y = 60; y < 120 && !any; ++y) any = yellow(x, y);
    if (!any) {
      ++gap;
      continue;
    }
    if (gap > 9) words.push_back({x, x});
    words.back().second = x;
    gap = 0;
  }
  ASSERT_EQ(words.size(), 2u);
  auto lowestRow = [&](std::pair<int, int> word) {
    for (int y = 60; y < 120; ++y)
      for (int x = word.first; x <= word.second; ++x)
        if (yellow(x, y)) return y;
    return 120;
  };
  // The underline lies below the baseline, where "CD" stands, and spans the whole "e".
  const int baseline = lowestRow(words[0]), underline = lowestRow(words[1]);
  EXPECT_LT(underline, baseline - 1);
  int run = 0;
  for (int x = words[1].first; x <= words[1].second; ++x) run += yellow(x, underline);
  EXPECT_GE(run, words[1].second - words[1].first);
}

TEST_F(UiDrawTest, AnOutlineRimsTheGlyphsAndTagColoursLiftOnADarkBacking) {
  SceneObject& o = MakeRect({40, 60}, {240, 60});
  auto& label = o.AddComponent<TextLabel>();
  label.color = {1, 1, 0, 1};
  label.fontSize = 40;
  label.outlineColor = {1, 0, 1, 1};
  label.outlineWidth = 3;
  label.tagColorLift = 0.5f;
  label.SetText("HI<color=#0000FF>J</color>");
  Draw();
  int yellow = 0, rim = 0, liftedBlue = 0, pureBlue = 0;
  for (int y = 50; y < 130; ++y)
    for (int x = 30; x < 290; ++x) {
      const Rgba p = At(x, y);
      if (p.r > 200 && p.g > 200 && p.b < 60) ++yellow;
      if (p.r > 200 && p.g < 60 && p.b > 200) ++rim;
      if (p.r > 100 && p.r < 160 && p.g > 100 && p.g < 160 && p.b > 230) ++liftedBlue;
      if (p.r < 30 && p.g < 30 && p.b > 230) ++pureBlue;
    }
  EXPECT_GT(yellow, 150);  // the glyphs stay on top of their rim
  EXPECT_GT(rim, 150);
  EXPECT_GT(liftedBlue, 40);
  EXPECT_EQ(pureBlue, 0);
}

TEST_F(UiDrawTest, FilledImagesAndGroupAlpha) {
  SceneObject& bar = MakeRect({20, 20}, {100, 40});
  auto& image = bar.AddComponent<Image>();
  image.color = {1, 0, 0, 1};
  image.type = ImageType::Filled;
  image.SetFillAmount(0.5f);
  SceneObject& faded = MakeRect({200, 20}, {40, 40});
  faded.AddComponent<Image>().color = {0, 1, 0, 1};
  faded.AddComponent<CanvasGroup>().alpha = 0.5f;
  Draw();
  EXPECT_GT(At(30, 40).r, 240);        // the filled left half
  EXPECT_LT(At(110, 40).r, 10);        // the empty right half
  EXPECT_NEAR(At(220, 40).g, 128, 3);  // half of green over black

  image.fillFromEnd = true;
  Draw();
  EXPECT_LT(At(30, 40).r, 10);
  EXPECT_GT(At(110, 40).r, 240);
  image.fillMethod = FillMethod::Radial360;
  image.fillFromEnd = false;
  image.SetFillAmount(0.25f);  // the quarter clockwise from the top: the upper right
  Draw();
  EXPECT_GT(At(110, 55).r, 240);
  EXPECT_LT(At(30, 55).r, 10);
  EXPECT_LT(At(110, 25).r, 10);
}

TEST_F(UiDrawTest, ANineSlicedSpriteKeepsItsCornersRound) {
  auto sprite = std::make_shared<Sprite>(Texture::RoundedRect(64, 20), 100.0f, "Rounded");
  sprite->border = Vec4(20.0f);
  SceneObject& button = MakeRect({40, 40}, {200, 60});
  auto& image = button.AddComponent<Image>();
  image.sprite = sprite;
  image.color = {1, 1, 1, 1};
  Draw();
  EXPECT_LT(Brightness(At(41, 41)), 30);    // the cut corner shows the background
  EXPECT_GT(Brightness(At(45, 70)), 700);   // the left edge is straight at mid-height
  EXPECT_GT(Brightness(At(140, 41)), 700);  // the bottom edge too
  EXPECT_GT(Brightness(At(140, 70)), 700);  // and the middle is filled
}

TEST_F(UiDrawTest, AMissingFontLogsAndDrawsNoText) {
  const gl::FontAtlas atlas("/nonexistent/fonts");
  EXPECT_FALSE(atlas.HasFace(false));
  EXPECT_EQ(atlas.Find(false, 'A'), nullptr);
  EXPECT_TRUE(Logged("Font not found"));
}

TEST(FontAtlasTest, TheMarksBeyondLatinOneHaveGlyphsOfTheirOwn) {
  const gl::FontAtlas atlas;
  ASSERT_TRUE(atlas.HasFace(true));
  for (bool bold : {false, true}) {
    const gl::Glyph* missing = atlas.Find(bold, 0x4E00);  // a letter the atlas lacks reads as '?'
    EXPECT_EQ(missing, atlas.Find(bold, '?'));
    for (int mark : gl::FontAtlas::kExtras) {
      const gl::Glyph* g = atlas.Find(bold, static_cast<std::uint32_t>(mark));
      EXPECT_NE(g, missing) << std::hex << mark;
      EXPECT_GT(g->advance, 0.0f) << std::hex << mark;
    }
  }
}

}  // namespace
