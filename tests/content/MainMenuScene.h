#pragma once
// The main menu scene opened as the game opens it, for the menus' tests, with
// its objects found by path ("MainPanel/PlayButton").
#include <string_view>

#include "content/Content.h"
#include "tests/content/MenuDriver.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class MainMenuSceneTest : public WorldTest {
 protected:
  MainMenuSceneTest() { Open(); }
  // Registers the game and opens the main menu, as after a start (or a restart).
  void Open() {
    content::RegisterAll(World());
    World().OpenScene("MainMenu");
    World().RunFrames(2);
  }
  engine::SceneObject& Named(std::string_view path) {
    engine::SceneObject* o = FindNamed(World(), path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
};

}  // namespace testing_support
