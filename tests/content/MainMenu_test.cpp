// The main menu scene as a player meets it: only the main panel in reach at
// start, sign-in and the welcome achievement, each button's panel or screen,
// the quit after the hide, the selection leading to the right match with the
// avatar kept, the credits built from their data with a link per entry.
#include <gmock/gmock.h>

#include "content/menus/Credits.h"
#include "engine/audio/Audio.h"
#include "engine/services/GameServices.h"
#include "game/menus/UIMainMenuPlay.h"
#include "game/menus/UISelectionHold.h"
#include "game/results/GPGSIds.h"
#include "tests/content/MainMenuScene.h"

using namespace engine;
using testing_support::Click;
using testing_support::FindNamed;
using testing_support::kFadeSeconds;
using testing_support::kPanelSeconds;
using testing_support::PanelAlpha;

namespace {

// Plays the main menu through queued pointer events and reads the outcome from panel alphas,
// components, the audio recorder, the services' request log, the preferences and the active scene.
// The base constructor opens the menu before a test body runs, and game time moves on only when a
// test or helper runs frames or seconds. So a check has to follow enough time for the timeline or
// fade it looks at. The selection tests start one step later, with the play panel already open.
// The hint and cancelled sign-in tests open the scene themselves, because their platform or
// environment must be set first.
class MainMenuTest : public testing_support::MainMenuSceneTest {
 protected:
  // Click runs two frames, one for the press and one for the release, so the button has already
  // reacted when this returns.
  void Press(std::string_view path) { Click(World(), Named(path)); }
  // Holds an avatar for `seconds` of game time with the mouse, then lets go.
  void Hold(std::string_view avatar, double seconds) {
    // The centre is taken once, so press and release land on the same point.
    const Vec2 at = testing_support::CentreOf(Named(avatar));
    testing_support::PointerDown(World(), at);
    World().RunSeconds(seconds);
    testing_support::PointerUp(World(), at);
    // PointerUp only queues the release; this frame delivers it.
    World().RunFrames(1);
  }
  // Counts over the whole request log, not since the last call. An empty id matches requests of
  // that kind whatever their id.
  int Requests(GameServices::RequestKind kind, std::string_view id = {}) {
    int n = 0;
    for (const auto& r : GameServices::Current().Requests()) n += r.kind == kind && (id.empty() || r.id == id);
    return n;
  }
};

TEST_F(MainMenuTest, StartsWithOnlyTheMainPanelInViewAndInReach) {
  EXPECT_FLOAT_EQ(PanelAlpha(Named("MainPanel")), 1.0f);
  for (const char* hidden : {"PlayPanel", "SettingsPanel", "CreditsPanel"}) {
    EXPECT_FLOAT_EQ(PanelAlpha(Named(hidden)), 0.0f) << hidden;
    // Being invisible is not enough: a panel at alpha 0 that still blocked raycasts could take
    // presses meant for the main panel.
    EXPECT_FALSE(Named(hidden).GetComponent<CanvasGroup>()->blocksRaycasts) << hidden;
  }
  EXPECT_FALSE(Named("PlayPanel/PlayButton").ActiveSelf());
  EXPECT_FALSE(Named("MainPanel/Version").GetComponent<TextLabel>()->Text().empty());
}

TEST_F(MainMenuTest, SignsInEachTimeTheSceneStartsAndReportsTheWelcome) {
  World().RunFrames(5);
  EXPECT_TRUE(Logged("Authentication statuc: Success", LogLevel::Info));
  using Kind = GameServices::RequestKind;
  EXPECT_EQ(Requests(Kind::Activate), 1);
  EXPECT_EQ(Requests(Kind::ReportProgress, GPGSIds::achievement_welcome_to_the_jungle), 1);
  // The request log carries on over the scene load, so the second start brings the counts to 1 + 1
  // = 2.
  World().LoadScene("MainMenu");
  World().RunFrames(6);
  EXPECT_EQ(Requests(Kind::Authenticate), 2);
  EXPECT_EQ(Requests(Kind::ReportProgress, GPGSIds::achievement_welcome_to_the_jungle), 2);
}

// One way out of the main panel: the button's name under MainPanel, the panel it opens and the
// sound event its press posts.
struct PanelCase {
  const char* button;
  const char* panel;
  const char* sound;
};

class MainMenuPanelTest : public MainMenuTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(MainMenuPanelTest, AButtonSwapsTheMainPanelForItsPanelAndBackReturns) {
  const PanelCase& c = GetParam();
  auto& audio = AudioEngine::Current();
  // Drops whatever was posted while the menu opened, so the counts below belong to this test's
  // presses.
  audio.recorder.Clear();
  Press(std::string("MainPanel/") + c.button);
  // Checked before the panel's time has run: the sound comes with the click, not after the swap.
  EXPECT_EQ(audio.recorder.Count(AudioCall::Post, c.sound), 1);
  World().RunSeconds(kPanelSeconds);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("MainPanel")), 0.0f);
  EXPECT_FLOAT_EQ(PanelAlpha(Named(c.panel)), 1.0f);
  Press(std::string(c.panel) + "/BackButton");
  EXPECT_EQ(audio.recorder.Count(AudioCall::Post, "Play_Back"), 1);
  World().RunSeconds(kPanelSeconds);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("MainPanel")), 1.0f);
  EXPECT_FLOAT_EQ(PanelAlpha(Named(c.panel)), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Panels, MainMenuPanelTest,
                         testing::Values(PanelCase{"PlayButton", "PlayPanel", "Play_Play"},
                                         PanelCase{"SettingsButton", "SettingsPanel", "Play_Click"},
                                         PanelCase{"CreditsButton", "CreditsPanel", "Play_Click"}));

struct ScreenCase {
  const char* button;
  GameServices::RequestKind request;
};

class MainMenuServicesTest : public MainMenuTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(MainMenuServicesTest, AServicesButtonAsksForItsScreenAndLeavesTheMenuAsItIs) {
  Press(std::string("MainPanel/") + GetParam().button);
  EXPECT_EQ(Requests(GetParam().request), 1);
  // Waits as long as a panel swap would take, so one started by this button would show in the
  // alphas.
  World().RunSeconds(kPanelSeconds);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("MainPanel")), 1.0f);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("PlayPanel")), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainMenuServicesTest,
                         testing::Values(ScreenCase{"AchievementsButton", GameServices::RequestKind::ShowAchievements},
                                         ScreenCase{"LeaderboardButton", GameServices::RequestKind::ShowLeaderboard}));

TEST_F(MainMenuTest, ExitQuitsOnceTheMainPanelsHideHasRunItsTime) {
  Press("MainPanel/ExitButton");  // clicked in the last of its two frames
  // 0.3 s at 60 frames a second is 18 frames; after 17 of them the quit must still be pending, and
  // the 18th brings it.
  World().RunFrames(static_cast<int>(kPanelSeconds * 60.0) - 1);
  EXPECT_FALSE(Application::IsQuitRequested());
  World().RunFrames(1);
  EXPECT_TRUE(Application::IsQuitRequested());
}

// ---- player selection ------------------------------------------------------------

struct HintCase {
  bool phone;
  std::vector<std::string> speaksOf, never;
};
// GoogleTest finds this by its name and the argument's type, and prints the case as a word instead
// of raw bytes.
void PrintTo(const HintCase& c, std::ostream* os) { *os << (c.phone ? "phone" : "desktop"); }

class SelectionHintTest : public testing_support::WorldTest, public testing::WithParamInterface<HintCase> {};

// The selection's hint names the devices there are: keys and pads on a desktop, fingers on a phone.
TEST_P(SelectionHintTest, TheHintSpeaksOfTheDevicesAtHand) {
  // Set before the scene is opened, which is why this fixture does not derive from the one whose
  // constructor opens the menu.
  World().screen.isMobile = GetParam().phone;
  content::RegisterAll(World());
  World().OpenScene("MainMenu");
  World().RunFrames(1);
  SceneObject* hint = FindNamed(World(), "PlayPanel/KeysHint");
  // Ends the test here if the path finds nothing, since the next line dereferences the pointer.
  ASSERT_NE(hint, nullptr);
  const std::string text = hint->GetComponent<TextLabel>()->Text();
  for (const std::string& word : GetParam().speaksOf) EXPECT_THAT(text, testing::HasSubstr(word));
  for (const std::string& word : GetParam().never) EXPECT_THAT(text, testing::Not(testing::HasSubstr(word)));
}

// The match is by substring and case-sensitive: forbidding "tap" on a desktop also rules out the
// "taps" a phone must show.
INSTANTIATE_TEST_SUITE_P(Devices, SelectionHintTest,
                         testing::Values(HintCase{false, {"Keys", "gamepad", "Enter"}, {"touch", "tap"}},
                                         HintCase{true, {"touch", "taps"}, {"Keys", "gamepad", "Enter", "arrows"}}));

class SelectionTest : public MainMenuTest {
 protected:
  // Runs after the base has opened the menu, and waits until the play panel is fully shown before
  // a test holds an avatar.
  SelectionTest() {
    Press("MainPanel/PlayButton");
    World().RunSeconds(kPanelSeconds);
  }
  UISelectionHold& Avatar(int player) {
    return *Named(player == 1 ? "PlayPanel/Player1" : "PlayPanel/Player2").GetComponent<UISelectionHold>();
  }
  float Fill(int player) { return Avatar(player).fillImage->FillAmount(); }
  // Needs a selected avatar first, as the play button is inactive until then. The wait covers both
  // halves of the fade, so the new scene is active on return.
  void Play() {
    Press("PlayPanel/PlayButton");
    World().RunSeconds(kFadeSeconds);
  }
};

TEST_F(SelectionTest, HoldingASecondSelectsAndShowsPlay) {
  Hold("PlayPanel/Player2", 0.5);
  EXPECT_NEAR(Fill(2), 0.5f, 0.02f);
  EXPECT_FALSE(Avatar(2).IsSelected());
  EXPECT_FALSE(Named("PlayPanel/PlayButton").ActiveSelf());
  // The gauge goes on from about 0.5, so 0.6 s more passes the full second even after the little
  // lost on release.
  Hold("PlayPanel/Player2", 0.6);
  EXPECT_TRUE(Avatar(2).IsSelected());
  EXPECT_FALSE(Avatar(2).Enabled());
  EXPECT_EQ(Avatar(2).avatar->sprite, Avatar(2).selectedState);
  EXPECT_TRUE(Named("PlayPanel/PlayButton").ActiveSelf());
}

TEST_F(SelectionTest, AGaugeLetGoDrainsAtTheSameSpeedAndANewPressResumesFromIt) {
  Hold("PlayPanel/Player1", 0.6);
  const float held = Fill(1);
  EXPECT_NEAR(held, 0.6f, 0.02f);
  World().RunSeconds(0.3);
  EXPECT_NEAR(Fill(1), held - 0.3f, 0.02f);
  // With 0.6 held, 0.3 s of draining leaves 0.3 and this hold brings it to 0.5, which is held -
  // 0.1. A gauge starting over would read 0.2. The wider tolerance allows for the frames gained or
  // lost at each press and release.
  Hold("PlayPanel/Player1", 0.2);
  EXPECT_NEAR(Fill(1), held - 0.1f, 0.04f);
  // Longer than the 0.5 left needs to drain, so the gauge must stop at exactly 0 and not go below.
  World().RunSeconds(0.8);
  EXPECT_FLOAT_EQ(Fill(1), 0.0f);
}

TEST_F(SelectionTest, OnlyPlayerTwoPlaysTheOnePlayerSceneAndIsKept) {
  Hold("PlayPanel/Player2", 1.1);
  Play();
  EXPECT_EQ(World().ActiveSceneName(), "Gameplay-Single");
  EXPECT_EQ(World().preferences.GetInt(UIMainMenuPlay::kPlayerKey), 2);
}

TEST_F(SelectionTest, BothPlayersPlayTheTwoPlayerSceneAndKeepTheStoredAvatar) {
  // Stored before either choice: the value must still be 1 at the end, though player 2 is selected
  // first.
  World().preferences.SetInt(UIMainMenuPlay::kPlayerKey, 1);
  Hold("PlayPanel/Player2", 1.1);
  Hold("PlayPanel/Player1", 1.1);
  Play();
  EXPECT_EQ(World().ActiveSceneName(), "Gameplay-Multi");
  EXPECT_EQ(World().preferences.GetInt(UIMainMenuPlay::kPlayerKey), 1);
}

TEST_F(SelectionTest, BackEmptiesTheSelectionAndALaterChoiceIsTheOneKept) {
  Hold("PlayPanel/Player1", 1.1);
  Press("PlayPanel/BackButton");
  World().RunSeconds(kPanelSeconds);
  EXPECT_FLOAT_EQ(Fill(1), 0.0f);
  EXPECT_TRUE(Avatar(1).Enabled());
  EXPECT_FALSE(Avatar(1).IsSelected());  // the reset clears the flag too
  EXPECT_FALSE(Named("PlayPanel/PlayButton").ActiveSelf());
  // The count must return to 0 with the gauges. If player 1 still counted, choosing player 2 below
  // would make two players and lead to Gameplay-Multi.
  EXPECT_EQ(Named("PlayPanel").GetComponent<UIMainMenuPlay>()->PlayersCount(), 0);

  Press("MainPanel/PlayButton");
  World().RunSeconds(kPanelSeconds);
  Hold("PlayPanel/Player2", 1.1);
  Play();
  EXPECT_EQ(World().ActiveSceneName(), "Gameplay-Single");
  EXPECT_EQ(World().preferences.GetInt(UIMainMenuPlay::kPlayerKey), 2);
}

// The avatar is selected after one second and its component disabled, so the release at 1.1 s
// finds it no longer listening: no release sound is posted and IsHold stays true.
TEST_F(SelectionTest, TheReleaseThatEndsASelectionReachesNoOne) {
  auto& audio = AudioEngine::Current();
  audio.recorder.Clear();
  Hold("PlayPanel/Player1", 1.1);
  EXPECT_EQ(audio.recorder.Count(AudioCall::Post, "Play_Hold"), 1);
  EXPECT_EQ(audio.recorder.Count(AudioCall::Post, "Play_Release"), 0);
  EXPECT_TRUE(Avatar(1).IsHold());
  Hold("PlayPanel/Player1", 1.1);  // a selected avatar takes no more presses
  EXPECT_EQ(Named("PlayPanel").GetComponent<UIMainMenuPlay>()->PlayersCount(), 1);
}

// ---- credits -------------------------------------------------------------------------

TEST_F(MainMenuTest, CreditsAreBuiltFromTheirDataWithOneLinkPerEntry) {
  SceneObject& list = Named("CreditsPanel/List");
  std::vector<std::string> expected;
  for (const Category& c : content::menus::CreditCategories()) {
    // A category gives one heading, set off by a leading line break, then one underlined label per
    // person; two people make three labels.
    expected.push_back("\n" + c.name);
    for (const Person& p : c.people) expected.push_back("<u>" + p.name + "</u>");
  }
  std::vector<std::string> shown;
  for (Transform* child : list.transform.Children()) shown.push_back(child->Object().GetComponent<TextLabel>()->Text());
  // Comparing whole lists also checks the order and that the list has no further children.
  EXPECT_EQ(shown, expected);

  // The links can only be clicked once their panel is shown.
  Press("MainPanel/CreditsButton");
  World().RunSeconds(kPanelSeconds);
  std::vector<std::string> urls;
  for (Transform* child : list.transform.Children()) {
    // Headings carry no button, so only the people's entries are clicked.
    if (!child->Object().GetComponent<Button>()) continue;
    Click(World(), child->Object());
    ASSERT_FALSE(World().application.openedUrls.empty());
    urls.push_back(World().application.openedUrls.back());
  }
  std::vector<std::string> links;
  for (const Category& c : content::menus::CreditCategories()) {
    for (const Person& p : c.people) links.push_back(p.url);
  }
  // Each click adds the latest opened address, so an entry with the wrong link, or links out of
  // order, breaks the match.
  EXPECT_EQ(urls, links);
}

}  // namespace

namespace {

class CancelledSignInTest : public testing_support::WorldTest {
 protected:
  CancelledSignInTest() {
    // The last argument overwrites a value already set. The restart follows so that the game
    // starts with the variable in place.
    setenv("LANEHOP_SERVICES", "cancel", 1);
    Restart();
    content::RegisterAll(World());
    World().OpenScene("MainMenu");
    World().RunFrames(5);
  }
  // The environment belongs to the whole process, so the variable would otherwise carry over into
  // later tests.
  ~CancelledSignInTest() override { unsetenv("LANEHOP_SERVICES"); }
};

TEST_F(CancelledSignInTest, ACancelledSignInIsLoggedAndReportsNothing) {
  EXPECT_TRUE(Logged("Authentication statuc: Canceled", LogLevel::Info));
  // The welcome achievement is reported only after a successful sign-in, so no progress request of
  // any id may appear.
  for (const auto& r : GameServices::Current().Requests()) {
    EXPECT_NE(r.kind, GameServices::RequestKind::ReportProgress);
  }
}

}  // namespace
