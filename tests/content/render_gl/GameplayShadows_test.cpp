// The gameplay world's shadows, drawn offscreen: with the sun's shadows on,
// trees and the character darken a plain share of the lanes that the same
// frame with shadows off shows lit. A renderer prepared before a match's
// first frame builds no program while drawing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "content/Content.h"
#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;
using gl_testing::GlTest;

namespace {

class GameplayShadowsTest : public GlTest {
 protected:
  // A new world and renderer at the test's size, drawing shadows of `quality`.
  void Fresh(gl::ShadowQuality quality) {
    Restart();
    World().screen.SetSize(kWidth, kHeight);
    ResetRenderer();
    gl::RendererSettings settings = Renderer().Settings();
    settings.shadows = quality;
    Renderer().SetSettings(settings);
  }

  // The brightness of every pixel of the opening frame of "Gameplay-Single".
  std::vector<int> Shot(gl::ShadowQuality quality) {
    Fresh(quality);
    World().random.InitState(7);
    content::RegisterAll(World());
    World().OpenScene("Gameplay-Single");
    World().RunFrames(30);
    Draw();
    std::vector<int> shot;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) shot.push_back(Brightness(At(x, y)));
    return shot;
  }
};

TEST_F(GameplayShadowsTest, ShadowsOnDarkenAPlainShareOfTheLanes) {
  const std::vector<int> off = Shot(gl::ShadowQuality::Off);
  const std::vector<int> low = Shot(gl::ShadowQuality::Low);
  ASSERT_EQ(off.size(), low.size());
  int darker = 0, lighter = 0;
  for (std::size_t i = 0; i < off.size(); ++i) {
    if (low[i] < off[i] - 24) ++darker;
    if (low[i] > off[i] + 24) ++lighter;
  }
  const int pixels = kWidth * kHeight;
  EXPECT_GT(darker, pixels / 20) << "shadowed pixels: " << darker << " of " << pixels;
  EXPECT_LT(lighter, pixels / 200) << "shadows only darken";
  // Drawn twice, the same frame is the same picture: the difference is the shadows'.
  const std::vector<int> again = Shot(gl::ShadowQuality::Off);
  EXPECT_EQ(again, off);
}

// The first frame of a match on a slow device was long: its programs were
// built as it drew. Prepared while the scene loads, no frame builds one.
TEST_F(GameplayShadowsTest, APreparedRendererBuildsNoProgramWhileDrawingAMatch) {
  for (const gl::ShadowQuality quality : {gl::ShadowQuality::Low, gl::ShadowQuality::High}) {
    for (const bool prepared : {false, true}) {
      Fresh(quality);
      content::RegisterAll(World());
      World().OpenScene("Gameplay-Multi");
      if (prepared) Renderer().Prepare();
      World().RunFrames(2);
      Draw();
      if (prepared) {
        EXPECT_EQ(Renderer().Stats().programsBuilt, 0) << gl::ShadowQualityName(quality);
      } else {
        EXPECT_GT(Renderer().Stats().programsBuilt, 0) << "what preparing saves";
      }
    }
  }
}

}  // namespace
