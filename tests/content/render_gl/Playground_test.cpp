// The content's playground, drawn offscreen: the ground fills the lower
// picture, the sky fills the band above it, where the title label is drawn in white.
#include <gtest/gtest.h>

#include <cstdlib>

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

  int grass = 0;  // in the lower half
  for (int y = 0; y < kHeight / 2; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgba p = At(x, y);
      if (p.g > p.r + 20 && p.g > p.b + 40) ++grass;
    }
  EXPECT_GT(grass, kWidth * kHeight / 2 / 3);
  // The top band: mostly the sky's pale blue, with the label's white text in it.
  constexpr int kBand = 30;
  int sky = 0, white = 0;
  for (int y = kHeight - kBand; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgba p = At(x, y);
      if (std::abs(p.r - 140) + std::abs(p.g - 199) + std::abs(p.b - 235) < 30) ++sky;
      if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
    }
  EXPECT_GT(sky, kWidth * kBand * 2 / 3);
  EXPECT_GT(white, 30);
}

}  // namespace
