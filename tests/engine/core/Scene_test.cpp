// Scene loads by name and build index, and objects that survive them.
#include <gmock/gmock.h>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::WorldTest;

namespace {

// Checks how scenes replace each other and which objects live through it. Each registered scene
// builds one root with a Marker, which writes its creation and destruction to the log of the
// running fixture through this shared pointer. The fixture must therefore set the pointer before
// any scene is opened, and the tests read the log to see what a load did and in which order.
std::vector<std::string>* journal = nullptr;

class Marker : public Component {
 public:
  std::string id;

 protected:
  void OnCreate() override { journal->push_back(id + ".create"); }
  void OnDestroy() override { journal->push_back(id + ".destroy"); }
};

class SceneTest : public WorldTest {
 protected:
  SceneTest() {
    journal = &log;
    // The order of registration gives the build index: MainMenu is 0 and Gameplay-Multi is 2.
    for (const char* name : {"MainMenu", "Gameplay-Single", "Gameplay-Multi"}) {
      World().RegisterScene(name, [name](engine::World& w) {
        SceneObject& o = w.CreateObject(std::string(name) + "-root");
        o.AddComponent<Marker>().id = name;  // set before its creation runs
      });
    }
  }
  ~SceneTest() override { journal = nullptr; }
  std::vector<std::string> log;
};

TEST_F(SceneTest, ALoadIsCarriedOutAtTheEndOfTheFrameAndKeepsSurvivors) {
  World().OpenScene("MainMenu");
  EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
  EXPECT_EQ(World().ActiveSceneIndex(), 0);
  SceneObject& keeper = World().CreateObject("Keeper");
  keeper.AddComponent<Marker>().id = "keeper";
  SceneObject& child = World().CreateObject("child", &keeper.transform);
  World().DontDestroyOnLoad(child);  // the whole hierarchy survives with its root
  log.clear();

  SceneManager::LoadScene(2);
  // The load has only been requested; the old scene stays active until the frame ends.
  EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
  World().RunFrames(1);
  // The old scene goes before the new one is built, and the keeper appears in neither step.
  EXPECT_THAT(log, ElementsAre("MainMenu.destroy", "Gameplay-Multi.create"));
  EXPECT_EQ(World().ActiveSceneName(), "Gameplay-Multi");
  EXPECT_NE(World().FindObjectOfType<Marker>(), nullptr);
  // The keeper and the new scene's root; "child" sits under the keeper and is no root.
  ASSERT_EQ(World().Roots().size(), 2u);
  EXPECT_EQ(World().Roots()[0]->Object().name, "Keeper");
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAWarning) {
  World().OpenScene("MainMenu");
  World().LoadScene("Nowhere");
  // Only indexes 0 to 2 are registered.
  World().LoadScene(7);
  World().RunFrames(1);
  EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
  EXPECT_TRUE(Logged("\"Nowhere\""));
  EXPECT_TRUE(Logged("build index"));
}

TEST_F(SceneTest, ClosingTheWorldDestroysTheSceneOnce) {
  World().OpenScene("Gameplay-Single");
  log.clear();
  Restart();
  // The world that Restart opens has loaded no scene, so nothing else is logged.
  EXPECT_THAT(log, ElementsAre("Gameplay-Single.destroy"));
}

}  // namespace
