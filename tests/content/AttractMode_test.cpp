// The main menu's attract play: it begins after the idle time and not before,
// any kind of input stops it at once and gives the menu back as it was without
// pressing anything, it writes no score, preference, save or service row, a
// lost run begins again without leaving objects behind, and a scene change in
// the middle of it leaves nothing playing.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <map>

#include "content/Content.h"
#include "content/bot/AutoplayBot.h"
#include "content/match/ScoreVariables.h"
#include "content/menus/AttractDemo.h"
#include "content/menus/AttractTuning.h"
#include "engine/services/GameServices.h"
#include "engine/ui/FocusNavigator.h"
#include "game/menus/UIAttractMode.h"
#include "tests/content/MenuDriver.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using content::kAttractTuning;
using testing_support::CentreOf;
using testing_support::Click;
using testing_support::FindNamed;
using testing_support::PanelAlpha;

namespace {

constexpr int kPad = 7;
constexpr int kTouch = 3;
// Most cases need not wait the authored idle time (one case does): the frames before it are the menu's alone.
constexpr float kQuickIdle = 4.0f;

class AttractModeTest : public testing_support::WorldTest {
 protected:
  AttractModeTest() {
    content::RegisterAll(World());
    Input::QueueGamepadAdded(kPad, "Test Pad");  // plugged before the menu: not an input of the idle time
    World().OpenScene("MainMenu");
    World().RunFrames(2);
  }
  void QuickIdle() { Attract().idleSeconds = kQuickIdle; }
  SceneObject& Named(std::string_view path) {
    SceneObject* o = FindNamed(World(), path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  UIAttractMode& Attract() { return *World().FindObjectOfType<UIAttractMode>(); }
  content::AttractDemo& Demo() { return *World().FindObjectOfType<content::AttractDemo>(); }
  FocusNavigator& Navigator() { return *World().FindObjectOfType<FocusNavigator>(); }
  float MenuAlpha() { return Named("MenuCanvas").GetComponent<CanvasGroup>()->alpha; }
  int Characters() {
    std::vector<SceneObject*> found;
    World().FindAllWithTag("Player", found);
    return static_cast<int>(found.size());
  }
  // Idle until the attract play has begun and the menu has faded away.
  void IdleIntoAttract() {
    World().RunSeconds(Attract().idleSeconds + kAttractTuning.menuFadeSeconds + 0.5);
    ASSERT_TRUE(Attract().Running());
  }
  void ExpectAttractShown() {
    EXPECT_TRUE(Attract().Running());
    EXPECT_EQ(Characters(), 1);
    EXPECT_TRUE(Named("AttractCanvas").ActiveSelf());
    EXPECT_FALSE(Named("MenuBackdrop").ActiveSelf());
  }
  void ExpectMenuOnly() {
    EXPECT_FALSE(Attract().Running());
    EXPECT_EQ(Characters(), 0);
    EXPECT_FALSE(Named("AttractCanvas").ActiveSelf());
    EXPECT_TRUE(Named("MenuBackdrop").ActiveSelf());
    EXPECT_FLOAT_EQ(MenuAlpha(), 1.0f);
  }
};

TEST_F(AttractModeTest, BeginsAfterTheIdleTimeAndNotBefore) {
  ASSERT_FLOAT_EQ(Attract().idleSeconds, kAttractTuning.idleSeconds);
  World().RunSeconds(kAttractTuning.idleSeconds - 0.25);
  ExpectMenuOnly();
  World().RunSeconds(0.5);
  ExpectAttractShown();
  EXPECT_TRUE(Logged("Attract play", LogLevel::Info));
  const float start = Demo().Character()->transform.Position().z;
  World().RunSeconds(kAttractTuning.menuFadeSeconds + 0.1);
  EXPECT_FLOAT_EQ(MenuAlpha(), 0.0f);
  World().RunSeconds(5.0);
  ASSERT_EQ(Characters(), 1);
  EXPECT_GT(Demo().Character()->transform.Position().z, start + 3.0f) << "the bot plays the character forward";
}

TEST_F(AttractModeTest, InputRestartsTheIdleClockButAStickAtRestDoesNot) {
  QuickIdle();
  World().RunSeconds(kQuickIdle - 1.0);
  Input::QueueKey(Key::LeftShift, true);  // a key that does nothing in the menu
  World().RunFrames(1);
  Input::QueueKey(Key::LeftShift, false);
  World().RunSeconds(kQuickIdle - 1.0);
  EXPECT_FALSE(Attract().Running());
  Input::QueueGamepadAxis(kPad, GamepadAxis::LeftX, kAttractTuning.stickDeadZone * 0.5f);  // drift
  World().RunSeconds(1.5);
  EXPECT_TRUE(Attract().Running());
}

TEST_F(AttractModeTest, AnOpenServicesScreenHoldsTheIdleClock) {
  QuickIdle();
  Click(World(), Named("AchievementsButton"));
  World().RunSeconds(kQuickIdle + 5.0);
  EXPECT_FALSE(Attract().Running());
  Input::QueueKey(Key::Escape, true);  // closes the screen
  World().RunFrames(1);
  Input::QueueKey(Key::Escape, false);
  World().RunSeconds(kQuickIdle + 1.0);
  EXPECT_TRUE(Attract().Running());
}

// Each kind of input, pressed (and let go a frame later) over the focused play button.
struct InputCase {
  const char* name;
  std::function<void(Vec2 at)> press;
  std::function<void(Vec2 at)> release;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

UiSystem& Ui() { return World::Current().GetSubsystem<UiSystem>(); }

const InputCase kInputs[] = {
    {"Enter", [](Vec2) { Input::QueueKey(Key::Enter, true); }, [](Vec2) { Input::QueueKey(Key::Enter, false); }},
    {"Escape", [](Vec2) { Input::QueueKey(Key::Escape, true); }, [](Vec2) { Input::QueueKey(Key::Escape, false); }},
    {"MouseClick", [](Vec2 at) { Ui().QueuePointer(0, PointerPhase::Down, at); },
     [](Vec2 at) { Ui().QueuePointer(0, PointerPhase::Up, at); }},
    {"MouseMove", [](Vec2 at) { Ui().QueuePointer(0, PointerPhase::Move, at); }, [](Vec2) {}},
    {"Touch", [](Vec2 at) { Ui().QueuePointer(kTouch, PointerPhase::Down, at); },
     [](Vec2 at) { Ui().QueuePointer(kTouch, PointerPhase::Up, at); }},
    {"PadSouth", [](Vec2) { Input::QueueGamepadButton(kPad, GamepadButton::South, true); },
     [](Vec2) { Input::QueueGamepadButton(kPad, GamepadButton::South, false); }},
    {"PadStart", [](Vec2) { Input::QueueGamepadButton(kPad, GamepadButton::Start, true); },
     [](Vec2) { Input::QueueGamepadButton(kPad, GamepadButton::Start, false); }},
    {"Stick", [](Vec2) { Input::QueueGamepadAxis(kPad, GamepadAxis::LeftY, -0.9f); },
     [](Vec2) { Input::QueueGamepadAxis(kPad, GamepadAxis::LeftY, 0.0f); }},
    {"PadPlugged", [](Vec2) { Input::QueueGamepadAdded(kPad + 1, "Another Pad"); }, [](Vec2) {}},
};

class AttractInputTest : public AttractModeTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(AttractInputTest, StopsAtOnceAndGivesTheMenuBackUntouched) {
  QuickIdle();
  // The menu as the player left it: the focus ring on the play button.
  testing_support::Tap(World(), Key::Tab);
  SceneObject* focused = Navigator().Focused();
  ASSERT_NE(focused, nullptr);
  ASSERT_TRUE(Navigator().RingShown());
  World().RunSeconds(kQuickIdle - 1.0);  // the start's toast comes and goes
  const std::size_t objects = World().ObjectCount();
  const std::size_t requests = GameServices::Current().Requests().size();

  IdleIntoAttract();
  const Vec2 at = CentreOf(*focused);
  GetParam().press(at);
  World().RunFrames(1);
  ExpectMenuOnly();
  GetParam().release(at);
  World().RunFrames(1);
  World().RunSeconds(1.0);  // long enough for a panel to have opened, or a fade to have begun

  EXPECT_EQ(Navigator().Focused(), focused);
  EXPECT_TRUE(Navigator().RingShown());
  EXPECT_FLOAT_EQ(PanelAlpha(Named("MainPanel")), 1.0f) << "nothing pressed";
  for (const char* hidden : {"PlayPanel", "SettingsPanel", "CreditsPanel"}) {
    EXPECT_FLOAT_EQ(PanelAlpha(Named(hidden)), 0.0f) << hidden;
  }
  EXPECT_FALSE(World().application.quitRequested);
  EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
  EXPECT_EQ(GameServices::Current().Requests().size(), requests);
  EXPECT_EQ(World().ObjectCount(), objects) << "the attract play leaves nothing behind";
  // The menu works as before: the next press is the player's.
  Click(World(), Named("MainPanel/SettingsButton"));
  World().RunSeconds(1.0);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("SettingsPanel")), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryInput, AttractInputTest, ::testing::ValuesIn(kInputs),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AttractModeTest, ComesBackOverTheOpenPanelAsItWas) {
  QuickIdle();
  Click(World(), Named("MainPanel/SettingsButton"));
  World().RunSeconds(1.0);
  IdleIntoAttract();
  Input::QueueKey(Key::Escape, true);  // would press the settings' back button
  World().RunFrames(1);
  Input::QueueKey(Key::Escape, false);
  World().RunSeconds(1.0);
  ExpectMenuOnly();
  EXPECT_FLOAT_EQ(PanelAlpha(Named("SettingsPanel")), 1.0f);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("MainPanel")), 0.0f);
}

std::map<std::string, std::uintmax_t> FilesIn(const std::filesystem::path& dir) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    files[e.path().filename().string()] =
        static_cast<std::uintmax_t>(e.last_write_time().time_since_epoch().count()) ^ e.file_size();
  }
  return files;
}

TEST_F(AttractModeTest, WritesNoScorePreferenceSaveOrServiceRowAndRunsAgainWhenLost) {
  QuickIdle();
  World().RunSeconds(1.0);
  World().preferences.Save();
  content::Scores().p1Score.SetValue(77);
  content::Scores().highScore.SetValue(78);
  const auto files = FilesIn(DataDir());
  const std::size_t requests = GameServices::Current().Requests().size();

  IdleIntoAttract();
  const std::size_t playing = World().ObjectCount();
  ASSERT_NE(Demo().Character(), nullptr);
  World().Destroy(*Demo().Character());  // the run is lost
  World().RunSeconds(kAttractTuning.restartSeconds + 0.5);
  EXPECT_EQ(Demo().Runs(), 2);
  ExpectAttractShown();
  EXPECT_EQ(World().ObjectCount(), playing) << "a new run replaces the last one whole";
  World().RunSeconds(20.0);
  ExpectAttractShown();

  EXPECT_EQ(GameServices::Current().Requests().size(), requests);
  EXPECT_FALSE(World().preferences.IsDirty());
  EXPECT_EQ(content::Scores().p1Score.Value(), 77u);
  EXPECT_EQ(content::Scores().highScore.Value(), 78u);
  EXPECT_FALSE(Logged("Match over", LogLevel::Info));
  EXPECT_EQ(FilesIn(DataDir()), files);
}

TEST_F(AttractModeTest, ASceneChangeInTheMiddleLeavesNothingPlaying) {
  QuickIdle();
  IdleIntoAttract();
  World().LoadScene("Gameplay-Single");
  World().RunFrames(2);
  EXPECT_EQ(Characters(), 1) << "the match's own character only";
  EXPECT_FALSE(World().GetSubsystem<content::AutoplayBot>().Playing());
  EXPECT_EQ(Input::System().Tape(), nullptr);
  EXPECT_FALSE(content::AttractDemo::MoveAction().Enabled());
  SceneObject* character = World().FindWithTag("Player");
  ASSERT_NE(character, nullptr);
  const Vec3 start = character->transform.Position();
  World().RunSeconds(3.0);
  EXPECT_EQ(character->transform.Position().z, start.z) << "no bot drives the match";

  World().LoadScene("MainMenu");
  World().RunFrames(2);
  ExpectMenuOnly();
  EXPECT_LT(Attract().IdleSeconds(), 1.0);
  QuickIdle();
  IdleIntoAttract();
  ExpectAttractShown();
}

}  // namespace
