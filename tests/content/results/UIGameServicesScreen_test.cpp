// The game services' screens: asked for by the client, filled from the local
// store, closed by the back button, Escape, a gamepad's B or a tap outside.
#include "game/results/UIGameServicesScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/Content.h"
#include "content/services/ServicesScreen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Input.h"
#include "engine/services/GameServices.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Ui.h"
#include "game/results/GPGSIds.h"
#include "tests/engine/services/ServicesMode.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Drives the game services' screen through a test world and reads back its widgets, the UI's draw
// list and the recorded audio calls. The fixture fixes the clock, restarts the world, registers
// the content and opens a scene before each test, so dates and the sign-in state start out known.
// Requests and input are only queued by the calls that make them; a frame has to run before their
// effect can be checked. The tests sign in for themselves where results must be saved, and close
// the screen before asking for another page.
class ServicesScreenTest : public testing_support::WorldTest {
 protected:
  ServicesScreenTest() {
    // Set ahead of Restart so that the restarted world runs on this clock; the dates expected in
    // the rows come from it.
    options.clockEpochMs = 1'700'000'000'000;  // 14 Nov 2023, 22:13 UTC
    Restart();
    content::RegisterAll(World());
    World().OpenScene("Playground");  // a scene that signs no one in by itself (the main menu does)
  }
  // A member's initializer runs before the constructor's body, so the mode is in force by the time
  // Restart builds the world.
  ServicesModeGuard mode_{""};
  GameServices& Services() { return World().GetSubsystem<GameServices>(); }
  AudioEngine& Audio() { return World().GetSubsystem<AudioEngine>(); }
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value, which a function
  // returning a reference cannot do.
  UIGameServicesScreen& Screen() {
    UIGameServicesScreen* s = UIGameServicesScreen::Instance();
    EXPECT_NE(s, nullptr);
    return *s;
  }
  // Both calls are needed: without Activate the services are unavailable, and with Activate alone
  // the player counts as signed out.
  void SignIn() {
    Services().Activate();
    Services().Authenticate({});
    World().RunFrames(1);
  }
  // Press and release are queued together and taken by a single frame, so the whole tap is over
  // when this returns.
  void Tap(Vec2 at) {
    World().GetSubsystem<UiSystem>().QueuePointer(0, PointerPhase::Down, at);
    World().GetSubsystem<UiSystem>().QueuePointer(0, PointerPhase::Up, at);
    World().RunFrames(1);
  }
  Vec2 CentreOf(const SceneObject& o) { return o.GetComponent<RectTransform>()->ScreenRect().Center(); }
  // Whether the screen's graphics are in the UI's draw list.
  bool Drawn() {
    // The screen's items are recognised by their canvas order, so this number has to follow the
    // order of the screen's own canvas.
    const auto& items = World().GetSubsystem<UiSystem>().DrawList();
    return std::any_of(items.begin(), items.end(), [](const UiDrawItem& i) { return i.canvasOrder == 950; });
  }
};

TEST_F(ServicesScreenTest, OpensAtTheFrameAfterTheRequestAndClosesEachWay) {
  using Page = UIGameServicesScreen::Page;
  struct Case {
    const char* way;
    std::function<void()> close;
  };
  // Each way looks up the screen when it is called, not when the table is built, and runs just one
  // frame, so the checks after it see the closing frame itself.
  const Case cases[] = {
      {"back button", [this] { Tap(CentreOf(Screen().backButton->Object())); }},
      {"Escape",
       [this] {
         Input::QueueKey(Key::Escape, true);
         World().RunFrames(1);
         // The release stays queued until the loop's next frame, so the key is up again before the
         // following case begins.
         Input::QueueKey(Key::Escape, false);
       }},
      {"gamepad B",
       [this] {
         Input::QueueGamepadButton(7, GamepadButton::East, true);
         World().RunFrames(1);
         Input::QueueGamepadButton(7, GamepadButton::East, false);
       }},
      {"tap outside",
       [this] {
         Tap({4.0f, 4.0f});
       }},
  };
  // The pad has to be known under id 7 before its button events can count, hence the frame before
  // the loop.
  Input::QueueGamepadAdded(7, "Test pad");
  World().RunFrames(1);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    // The pages alternate: n is 0, 1, 2, 3, so the back button and gamepad B close the
    // achievements, Escape and the outside tap the leaderboard.
    const bool achievements = n++ % 2 == 0;
    if (achievements) {
      Services().ShowAchievementsUI();
    } else {
      Services().ShowLeaderboardUI();
    }
    EXPECT_FALSE(Screen().IsOpen()) << "not inside the call";
    World().RunFrames(1);
    ASSERT_EQ(Screen().Showing(), achievements ? Page::Achievements : Page::Leaderboard);
    EXPECT_TRUE(UIGameServicesScreen::AnyOpen());
    EXPECT_EQ(Screen().achievementsPage->ActiveSelf(), achievements);
    EXPECT_EQ(Screen().leaderboardPage->ActiveSelf(), !achievements);
    // Without a server, the leaderboard is this device's, and says so.
    EXPECT_EQ(Screen().heading->Text(), achievements ? "Achievements" : "Leaderboard \u00b7 This device");
    EXPECT_TRUE(Drawn());

    Tap({640.0f, 360.0f});  // on the panel
    EXPECT_TRUE(Screen().IsOpen()) << "a tap on the panel keeps it open";

    // The recorder keeps counting over all four cases, so the check is on the difference, not the
    // total.
    const int backs = Audio().recorder.Count(AudioCall::Post, "Play_Back");
    c.close();
    EXPECT_FALSE(Screen().IsOpen());
    EXPECT_FALSE(Screen().screen->ActiveSelf());
    EXPECT_EQ(Audio().recorder.Count(AudioCall::Post, "Play_Back"), backs + 1);
    // AnyOpen outlasts IsOpen by the rest of the closing frame; other code that asks it will not
    // act on the same Escape. One frame later it is false.
    EXPECT_TRUE(UIGameServicesScreen::AnyOpen()) << "the closing frame's keys are the screen's";
    World().RunFrames(1);
    EXPECT_FALSE(Drawn());
    EXPECT_FALSE(UIGameServicesScreen::AnyOpen());
  }
}

// A scene with focus navigation and a panel whose back button Escape presses.
TEST_F(ServicesScreenTest, EscapeClosesOnlyTheScreenOverAPanelWithItsOwnBack) {
  SceneObject& canvas = World().CreateObject("Menu");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<FocusNavigator>();
  SceneObject& back = World().CreateObject("PanelBack", &canvas.transform);
  back.AddComponent<RectTransform>().sizeDelta = {200, 80};
  back.AddComponent<Image>();
  int panelBacks = 0;
  back.AddComponent<Button>().onClick.Join([&] { ++panelBacks; });
  // This flag makes Escape press the button, as the last check of the test proves when panelBacks
  // reaches 1.
  back.AddComponent<Focusable>().cancel = true;
  World().RunFrames(1);
  for (const char* how : {"Escape", "Escape again", "Enter on the focused back button"}) {
    SCOPED_TRACE(how);
    Services().ShowAchievementsUI();
    World().RunFrames(1);
    ASSERT_TRUE(Screen().IsOpen());
    // Both names begin with E, so the second letter decides: "Es" is Escape, "En" is Enter.
    const Key key = how[0] == 'E' && how[1] == 's' ? Key::Escape : Key::Enter;
    if (key == Key::Enter) {
      Input::QueueKey(Key::Tab, true);  // the focus to the one button that can be pressed: the screen's
      World().RunFrames(1);
      Input::QueueKey(Key::Tab, false);
    }
    Input::QueueKey(key, true);
    World().RunFrames(1);
    Input::QueueKey(key, false);
    // One frame takes the release and one more follows, so a press that reached the panel late
    // would still be counted.
    World().RunFrames(2);
    EXPECT_FALSE(Screen().IsOpen());
    EXPECT_EQ(panelBacks, 0);
  }
  Input::QueueKey(Key::Escape, true);  // with the screen closed, Escape is the panel's again
  World().RunFrames(1);
  Input::QueueKey(Key::Escape, false);
  World().RunFrames(1);
  EXPECT_EQ(panelBacks, 1);
}

TEST_F(ServicesScreenTest, ThePanelFitsATallOrSmallScreen) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1280, 720}, Case{1170, 2532}, Case{2532, 1170}, Case{640, 360}, Case{800, 800}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    World().screen.SetSize(c.width, c.height);
    Services().ShowLeaderboardUI();
    // The panel grows in when opened, so it is measured after a second, when it has its full size.
    World().RunSeconds(1.0);
    const Rect panel = Screen().director->Object().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(panel.x, 0.0f);
    EXPECT_GE(panel.y, 0.0f);
    EXPECT_LE(panel.XMax(), static_cast<float>(c.width));
    EXPECT_LE(panel.YMax(), static_cast<float>(c.height));
    // The widest 4:3 panel is limited by width or by height. At 1280x720 the limit is min(1280,
    // 960) = 960, so the panel must be wider than 768; at 1170x2532 it is min(1170, 3376) = 1170,
    // so wider than 936.
    EXPECT_GT(panel.width, 0.8f * static_cast<float>(std::min(c.width, c.height * 4 / 3))) << "as large as fits";
    Screen().Close();
  }
}

TEST_F(ServicesScreenTest, ThePanelGrowsInOnRealTimeWhileTheGameIsStopped) {
  // With the scale at 0 game time stands still, so the alpha can reach 1 only if the animation
  // counts real time.
  Time::SetScale(0.0f);
  Services().ShowLeaderboardUI();
  World().RunFrames(1);
  auto* group = Screen().director->Object().GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_LT(group->alpha, 0.5f);
  World().RunSeconds(1.0);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  Screen().Close();
}

TEST_F(ServicesScreenTest, AchievementsShowTitlesDescriptionsAndStatus) {
  SignIn();
  World().RunSeconds(1.0);
  Services().ReportProgress(GPGSIds::achievement_welcome_to_the_jungle, 100);
  Services().ReportProgress(GPGSIds::achievement_step_by_step, 37);
  Services().ShowAchievementsUI();
  World().RunFrames(1);
  const auto& texts = content::AchievementTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].title, "Welcome to the jungle");
  EXPECT_EQ(texts[1].title, "Eternal rivals");
  EXPECT_EQ(texts[2].title, "Step by step");
  const auto& rows = Screen().achievementRows;
  ASSERT_EQ(rows.size(), texts.size());
  // In the order of the texts: a report of 100 unlocks and shows the date, no report reads as 0,
  // and 37 stays partial. The test runs for about a second from 22:13 UTC, so the date cannot roll
  // over.
  const char* statuses[] = {"Unlocked 14 Nov 2023", "0 / 100", "37 / 100"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(texts[i].title);
    EXPECT_TRUE(rows[i].row->ActiveSelf());
    EXPECT_EQ(rows[i].title->Text(), texts[i].title);
    EXPECT_EQ(rows[i].description->Text(), texts[i].description);
    EXPECT_FALSE(texts[i].description.empty());
    EXPECT_EQ(rows[i].status->Text(), statuses[i]);
  }
  EXPECT_EQ(Screen().note->Text(), "");
}

TEST_F(ServicesScreenTest, LeaderboardShowsTheBestTenAndMarksThisRunsScore) {
  SignIn();
  Services().ShowLeaderboardUI();
  World().RunFrames(1);
  EXPECT_EQ(Screen().note->Text(), "No scores yet: play a match");
  // A row without a score shows nothing, and is not taken out of the screen:
  // what the screen is made of is the same whichever board it shows.
  for (const auto& row : Screen().scoreRows) {
    EXPECT_TRUE(row.row->ActiveSelf());
    EXPECT_FALSE(row.background->Enabled());
    EXPECT_FALSE(row.score->Enabled());
    EXPECT_FALSE(row.rank->Enabled());
    EXPECT_FALSE(row.date->Enabled());
  }
  Screen().Close();

  // Eleven scores for ten rows: sorted from the highest, the 0 comes last and is dropped. The 14
  // is reported last, which makes it this run's score at index 5, rank #6.
  for (std::int64_t s : {5, 40, 12, 3, 77, 0, 18, 22, 9, 31, 14})
    Services().ReportScore(s, GPGSIds::leaderboard_brumble_board);
  Services().ShowLeaderboardUI();
  World().RunFrames(1);
  const char* expected[] = {"77", "40", "31", "22", "18", "14", "12", "9", "5", "3"};
  const auto& rows = Screen().scoreRows;
  ASSERT_EQ(rows.size(), 10u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(rows[i].row->ActiveSelf());
    EXPECT_TRUE(rows[i].score->Enabled());
    EXPECT_TRUE(rows[i].background->Enabled());
    EXPECT_EQ(rows[i].rank->Text(), "#" + std::to_string(i + 1));
    EXPECT_EQ(rows[i].score->Text(), expected[i]);
    EXPECT_EQ(rows[i].date->Text(), "14 Nov 2023");
    const bool mine = i == 5;  // 14, the latest report
    EXPECT_EQ(rows[i].background->color.a, mine ? Screen().thisRunColor.a : Screen().rowColor.a);
  }
  EXPECT_EQ(Screen().note->Text(), "");
  Screen().Close();

  // Ten scores, 77 down to 3, beat this 1 and only the 0 is below it, so it ranks #11. That is
  // past the last row, and the note has to tell it instead.
  Services().ReportScore(1, GPGSIds::leaderboard_brumble_board);
  Services().ShowLeaderboardUI();
  World().RunFrames(1);
  EXPECT_EQ(Screen().note->Text(), "This run: #11 with 1");
}

TEST_F(ServicesScreenTest, SaysWhenServicesAreUnavailableOrSignedOut) {
  // Nothing has been activated here, and the screen still opens to say so; Activate alone then
  // changes the message to the signed-out one.
  Services().ShowLeaderboardUI();
  World().RunFrames(1);
  EXPECT_EQ(Screen().note->Text(), "Game services are unavailable: nothing can be shown or saved");
  Screen().Close();
  Services().Activate();
  Services().ShowAchievementsUI();
  World().RunFrames(1);
  EXPECT_EQ(Screen().note->Text(), "Not signed in: new results are not saved");
}

TEST_F(ServicesScreenTest, OneScreenLivesAcrossSceneLoads) {
  UIGameServicesScreen* first = &Screen();
  // Registering again and building a second instance by hand are two ways to get a duplicate;
  // after a frame just one may be left.
  content::RegisterServices(World());
  World().Instantiate(
      Template{.name = "Another", .build = [](SceneObject& o) { o.AddComponent<UIGameServicesScreen>(); }});
  World().RunFrames(1);
  std::vector<UIGameServicesScreen*> all;
  World().FindObjectsOfType(all);
  EXPECT_EQ(all.size(), 1u);
  World().LoadScene("MainMenu");
  World().RunFrames(1);
  // Comparing the address shows that the same object outlived the scene load, not that a new one
  // took its place.
  EXPECT_EQ(UIGameServicesScreen::Instance(), first);
  Services().ShowLeaderboardUI();
  World().RunFrames(1);
  EXPECT_TRUE(first->IsOpen());
}

}  // namespace
