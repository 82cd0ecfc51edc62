// --screenshot draws the playground offscreen, with no display at all, and
// writes what a player would see: the sky, the blue character, the white label.
#include <gmock/gmock.h>
#include <stb_image.h>

#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  int seeThrough = 0;  // pixels whose alpha is below 255
  const unsigned char* At(int x, int yFromTop) const {
    return &rgb[(static_cast<std::size_t>(yFromTop) * width + x) * 3];
  }
  // Pixels in the rectangle for which `test(r, g, b)` holds.
  template <class Test>
  int Count(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(At(x, y)[0], At(x, y)[1], At(x, y)[2]);
    }
    return n;
  }
};

Picture Load(const std::filesystem::path& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
  if (!data) return {};
  const std::size_t pixels = static_cast<std::size_t>(p.width) * p.height;
  p.rgb.resize(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    std::copy(data + i * 4, data + i * 4 + 3, &p.rgb[i * 3]);
    p.seeThrough += data[i * 4 + 3] != 255;
  }
  stbi_image_free(data);
  return p;
}

TEST(ScreenshotTest, ThePlaygroundIsDrawnOffscreenWithoutADisplay) {
  testing_support::TempDir home;
  struct Case {
    const char* device;
    int width, height;
  } cases[] = {{"desktop", 1280, 720}, {"phone", 1080, 1920}};
  for (const auto& c : cases) {
    const auto png = home.Path() / (std::string(c.device) + ".png");
    const auto run = testing_support::RunLanehop(
        {"--scene", "Playground", "--screenshot", png.string(), "--frames", "10", "--device", c.device}, home.Path(),
        {testing_support::kNoLibraryLeakCheck});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Picture p = Load(png);
    ASSERT_EQ(p.width, c.width) << c.device;
    ASSERT_EQ(p.height, c.height) << c.device;
    EXPECT_EQ(p.seeThrough, 0) << c.device << ": the picture is opaque, text edges too";
    // The sky in the top corners is the camera's background colour.
    for (int x : {2, p.width - 3}) {
      const unsigned char* sky = p.At(x, 2);
      EXPECT_NEAR(sky[0], 140, 3) << c.device;
      EXPECT_NEAR(sky[1], 199, 3);
      EXPECT_NEAR(sky[2], 235, 3);
    }
    // The character: clearly blue pixels in the middle of the picture.
    auto blue = [](int r, int g, int b) { return b > 150 && b > r + 60 && b > g + 40; };
    EXPECT_GT(p.Count(p.width / 3, p.height / 4, 2 * p.width / 3, 3 * p.height / 4, blue), 200) << c.device;
    // The label: white text in the band along the top edge.
    auto white = [](int r, int g, int b) { return r > 240 && g > 240 && b > 240; };
    const int band = p.height / 8;
    EXPECT_GT(p.Count(p.width / 4, 0, 3 * p.width / 4, band, white), 300) << c.device;
    EXPECT_EQ(p.Count(0, p.height - band, p.width, p.height, white), 0) << "no white at the bottom";
  }
}

// A screenshot after --seconds is of the frame that many seconds in; the
// shadow quality is what the GL renderer affords, or what --shadows asks.
TEST(ScreenshotTest, SecondsCountAndTheShadowQualityIsLogged) {
  struct Case {
    std::vector<std::string> args;
    const char* frames;
    const char* shadows;
  } cases[] = {
      {{"--seconds", "0.5"}, "Finished after 30 frames", "Shadow quality (low|medium|high) \\(recommended"},
      {{"--seconds", "0.1", "--shadows", "off"}, "Finished after 6 frames", "Shadow quality off \\(--shadows\\)"},
  };
  for (const auto& c : cases) {
    testing_support::TempDir home;
    std::vector<std::string> args{"--scene", "Playground", "--screenshot", (home.Path() / "shot.png").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = testing_support::RunLanehop(args, home.Path(), {testing_support::kNoLibraryLeakCheck});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto log = testing_support::ReadBack(home.Path() / "state/lanehop/lanehop.log");
    ASSERT_TRUE(log);
    EXPECT_THAT(*log, testing::HasSubstr(c.frames));
    EXPECT_THAT(*log, testing::ContainsRegex(c.shadows));
  }
}

TEST(ScreenshotTest, AnUnwritablePathFailsClearly) {
  testing_support::TempDir home;
  const auto run = testing_support::RunLanehop({"--screenshot", "/nonexistent/dir/shot.png", "--frames", "1"},
                                               home.Path(), {testing_support::kNoLibraryLeakCheck});
  EXPECT_EQ(run.exitCode, 2) << "refused before the run";
  EXPECT_THAT(run.output, testing::HasSubstr("/nonexistent/dir/shot.png"));
}

}  // namespace
