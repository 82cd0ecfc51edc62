// The real window on SDL's offscreen driver (no display needed): F11 toggles
// desktop fullscreen, and window points become drawable pixels for the UI, as
// on a HiDPI screen where the drawable is larger than the window.
#include <SDL2/SDL.h>
#include <gmock/gmock.h>

#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "tests/engine/platform/PointerTarget.h"
#include "tests/support/DyingUi.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class WindowTest : public testing_support::WorldTest {
 protected:
  // Video and GL stay up for the whole program: were SDL to unload the driver at
  // the window's close, the leak checker could no longer tell the driver's own
  // leftovers (suppressed by name) from ours.
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_LoadLibrary(nullptr);  // each GL window holds and drops the library too
  }
  void SetUp() override {
    WindowSettings settings;
    settings.width = 400;
    settings.height = 300;
    settings.hidden = true;
    std::string error;
    window = Window::Open(settings, error);
    ASSERT_TRUE(window) << "no offscreen OpenGL: " << error;
    pump = std::make_unique<EventPump>(window.get());
  }
  void TearDown() override {
    pump.reset();
    window.reset();
    WorldTest::TearDown();
  }
  static void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }
  std::unique_ptr<Window> window;
  std::unique_ptr<EventPump> pump;
};

TEST_F(WindowTest, F11TogglesDesktopFullscreen) {
  const auto fullscreen = [&] { return (SDL_GetWindowFlags(window->Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
  ASSERT_FALSE(fullscreen());
  PushKey(SDL_SCANCODE_F11, true);
  pump->Pump(World());
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_TRUE(fullscreen());
  PushKey(SDL_SCANCODE_F11, false);  // the release toggles nothing
  pump->Pump(World());
  EXPECT_TRUE(window->IsFullscreen());
  PushKey(SDL_SCANCODE_F11, true);
  pump->Pump(World());
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(fullscreen());
}

TEST_F(WindowTest, MouseInWindowPointsLandOnDrawablePixels) {
  ASSERT_TRUE(window->UpdateScreen(World().screen));
  EXPECT_EQ(World().screen.width, 400);
  World().screen.SetSize(800, 600);  // a drawable of two pixels a point
  auto& log = platform_test::AddFullScreenTarget(World());
  platform_test::PushLeftButton(true, 100, 50);
  pump->Pump(World());
  World().RunFrames(1);
  ASSERT_EQ(log.heard.size(), 1u);
  EXPECT_EQ(log.heard[0].at, Vec2(200, 500));
}

// The loop draws each frame inside it, at step 8: a graphic destroyed in that
// frame (at step 9 or 10, or with its scene at step 10) is still alive then, and
// no draw ever sees a freed one.
TEST_F(WindowTest, TheLoopDrawsEachFrameBeforeItsDestructionsAndSceneLoad) {
  testing_support::RegisterDyingUiScenes(World());
  World().OpenScene("Dying UI");
  WindowLoop loop(World(), *window, *pump);
  std::vector<std::size_t> drawn;
  std::string freed;
  loop.draw = [&] {
    if (freed.empty()) freed = testing_support::FirstFreedGraphic(World());
    drawn.push_back(World().FindSubsystem<UiSystem>()->DrawList().size());
  };
  loop.Run({.frames = 5});
  EXPECT_EQ(freed, "");
  // Frame 2 still shows the red image it destroys, frame 3 the green label,
  // frame 4 the scene it replaces; frame 5 the new scene's one image.
  EXPECT_THAT(drawn, testing::ElementsAre(3u, 3u, 2u, 1u, 1u));
  EXPECT_EQ(World().ActiveSceneName(), "Dying UI, after");
}

TEST(WindowSizeTest, AWindowShrinksToTheScreensFreePartKeepingItsShape) {
  struct Case {
    WindowSize wanted, room, fitted;
  };
  const Case cases[] = {
      {{370, 800}, {1280, 690}, {319, 690}},     // a phone's shape on a 720-pixel screen under a panel
      {{1280, 720}, {1920, 1050}, {1280, 720}},  // room to spare: never larger than asked
      {{1280, 720}, {1024, 740}, {1024, 576}},   // too wide
      {{800, 600}, {0, 0}, {800, 600}},          // the display's area unknown
  };
  for (const Case& c : cases) {
    const WindowSize got = FitWindowSize(c.wanted, c.room);
    EXPECT_EQ(got, c.fitted) << c.wanted.width << "x" << c.wanted.height << " in " << c.room.width << "x"
                             << c.room.height << ": " << got.width << "x" << got.height;
  }
}

}  // namespace
