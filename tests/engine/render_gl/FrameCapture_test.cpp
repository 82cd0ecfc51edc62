// A screenshot is of the last frame as it stood at step 8: what that frame
// destroys (at step 9 or 10) is in the picture, what was freed before is not,
// and a scene loaded at its end is not drawn over freed memory.
#include <gtest/gtest.h>

#include "engine/render/gl/FrameCapture.h"
#include "tests/engine/render_gl/GlFixture.h"
#include "tests/support/DyingUi.h"

using namespace engine;
using gl_testing::GlTest;
using gl_testing::Rgba;

namespace {

class FrameCaptureTest : public GlTest {
 protected:
  // Pixels of a quarter of the screen (0 lower left, 1 lower right, 2 upper left, 3 upper right) that pass `test`.
  template <class Test>
  int CountIn(int quarter, Test test) {
    int n = 0;
    const int x0 = (quarter % 2) * kWidth / 2, y0 = (quarter / 2) * kHeight / 2;
    for (int y = y0; y < y0 + kHeight / 2; ++y) {
      for (int x = x0; x < x0 + kWidth / 2; ++x) n += test(At(x, y));
    }
    return n;
  }
};

TEST_F(FrameCaptureTest, TheLastFrameIsDrawnBeforeItsDestructionsAndSceneLoad) {
  struct Case {
    int frames;
    bool red, green, white, blue;
  } cases[] = {
      {1, true, true, true, false},   {2, true, true, true, false},    // red goes at step 9 of frame 2
      {3, false, true, true, false},  {4, false, false, true, false},  // green at step 10 of frame 3
      {5, false, false, false, true},                                  // the scene changed at step 10 of frame 4
  };
  const auto red = [](Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  const auto green = [](Rgba p) { return p.g > 200 && p.r < 60 && p.b < 60; };
  const auto white = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  const auto blue = [](Rgba p) { return p.b > 200 && p.r < 60 && p.g < 60; };
  const int quarter = kWidth * kHeight / 4;
  for (const Case& c : cases) {
    Restart();
    World().screen.SetSize(kWidth, kHeight);
    testing_support::RegisterDyingUiScenes(World());
    World().OpenScene("Dying UI");
    ResetRenderer();
    gl::RunFramesDrawingTheLast(World(), Renderer(), c.frames, kWidth, kHeight);
    ReadBack();
    EXPECT_EQ(World().time.frameCount, static_cast<std::uint64_t>(c.frames));
    EXPECT_EQ(CountIn(0, red) > quarter / 2, c.red) << c.frames << " frames";
    EXPECT_EQ(CountIn(1, green) > 20, c.green) << c.frames << " frames";
    EXPECT_EQ(CountIn(2, white) > quarter / 2, c.white) << c.frames << " frames";
    EXPECT_EQ(CountIn(3, blue) > quarter / 2, c.blue) << c.frames << " frames";
  }
}

}  // namespace
