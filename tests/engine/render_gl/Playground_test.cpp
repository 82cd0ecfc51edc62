// The content's playground, drawn offscreen: the ground fills the lower
// picture, the sky shows above it, the title label is drawn in white at the top.
#include <gtest/gtest.h>

#include "content/Playground.h"
#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;
using gl_testing::GlTest;
using gl_testing::Rgba;

namespace {

TEST_F(GlTest, PlaygroundShowsGroundSkyAndItsLabel) {
  content::RegisterPlayground(World());
  World().OpenScene("Playground");
  World().RunFrames(10);
  Draw();
  if (const char* path = std::getenv("LANEHOP_RENDER_SHOT")) Context()->SavePng(path);

  int grass = 0, sky = 0;  // in the lower half
  for (int y = 0; y < kHeight / 2; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgba p = At(x, y);
      if (p.g > p.r + 20 && p.g > p.b + 40) ++grass;
      if (p.b > p.g && p.b > p.r + 60) ++sky;
    }
  EXPECT_GT(grass, kWidth * kHeight / 2 / 3);
  EXPECT_GT(sky, 0);
  int white = 0;  // the label's white text in the top band
  for (int y = kHeight - 40; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgba p = At(x, y);
      if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
    }
  EXPECT_GT(white, 30);
}

}  // namespace
