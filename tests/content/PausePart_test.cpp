// The menus' part of the gameplay scenes: the pause panel stopping game time
// and giving back the scale held before, opened by Escape and by itself when
// the window loses the focus or a pad goes, never closing by itself; back to
// the main menu at scale 1; the one player's skin from the avatar kept; the
// swipe areas of a phone.
#include <gmock/gmock.h>

#include "content/Content.h"
#include "content/audio/GameAudio.h"
#include "content/characters/CharacterLooks.h"
#include "engine/audio/Audio.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Ui.h"
#include "game/match/OnScreenSwipe.h"
#include "game/match/PlayerMovement.h"
#include "game/menus/UIGameplaySettings.h"
#include "game/menus/UIKeyBindings.h"
#include "game/results/GameTimeScale.h"
#include "tests/content/MenuDriver.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::Click;
using testing_support::FindNamed;
using testing_support::kFadeSeconds;
using testing_support::Tap;

namespace {

class PauseTest : public testing_support::WorldTest {
 protected:
  void Open(const char* scene) {
    content::RegisterAll(World());
    World().OpenScene(scene);
    World().RunFrames(2);
  }
  SceneObject& Named(std::string_view path) {
    SceneObject* o = FindNamed(World(), path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  UIGameplaySettings& Settings() { return *Named("PausePanel").GetComponent<UIGameplaySettings>(); }
  // Opens the pause and gives where the resume button is drawn on the panel's first frame.
  Rect ResumeDrawnOnOpening() {
    Click(World(), Named("PauseButton"));
    const Graphic* resume = Named("PausePanel/ResumeButton").GetComponent<Image>();
    for (const UiDrawItem& item : World().GetSubsystem<UiSystem>().DrawList()) {
      if (item.graphic == resume) return item.screenRect;
    }
    ADD_FAILURE() << "the resume button is not drawn";
    return {};
  }
  Velloran::PlayerMovement& Movement(const char* name) { return *Named(name).GetComponent<Velloran::PlayerMovement>(); }
};

struct ScaleCase {
  bool slowBefore;    // a slow motion runs when the pause opens
  bool slowEndsMean;  // and ends while paused
  float resumed;
};

class PauseScaleTest : public PauseTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(PauseScaleTest, PauseStopsTimeAndResumeGivesBackTheScaleHeldBefore) {
  const ScaleCase c = GetParam();
  Open("Gameplay-Single");
  if (c.slowBefore) GameTimeScale::StartSlowMotion();
  const float before = Time::Scale();
  Click(World(), Named("PauseButton"));
  EXPECT_TRUE(Settings().IsPaused());
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  EXPECT_FLOAT_EQ(Settings().BackupTime(), before);
  EXPECT_FALSE(Named("PauseButton").ActiveSelf());
  if (c.slowEndsMean) GameTimeScale::EndSlowMotion();
  World().RunSeconds(0.5);
  Click(World(), Named("PausePanel/ResumeButton"));
  EXPECT_FALSE(Settings().IsPaused());
  EXPECT_FLOAT_EQ(Time::Scale(), c.resumed);
  EXPECT_TRUE(Named("PauseButton").ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Scales, PauseScaleTest,
                         testing::Values(ScaleCase{false, false, 1.0f}, ScaleCase{true, false, 0.1f},
                                         ScaleCase{true, true, 1.0f}));

// The hidden panel is not laid out during play; opened after the screen turned
// and the safe area changed, it is drawn as on a phone that was upright from the start.
TEST_F(PauseTest, APausePanelOpenedAfterTheScreenTurnedIsLaidOutForTheNewScreen) {
  const Rect notched{0, 90, 720, 1100};
  Open("Gameplay-Single");
  World().screen.SetSize(720, 1280);
  World().screen.safeArea = notched;
  World().RunFrames(3);
  const Rect turned = ResumeDrawnOnOpening();

  Restart();
  World().screen.SetSize(720, 1280);
  World().screen.safeArea = notched;
  Open("Gameplay-Single");
  World().RunFrames(3);
  const Rect upright = ResumeDrawnOnOpening();
  EXPECT_EQ(turned, upright);
  EXPECT_GE(upright.y, notched.y);
  EXPECT_LE(upright.YMax(), notched.YMax());
}

TEST_F(PauseTest, EscapeOpensThePauseAndClosesIt) {
  Open("Gameplay-Multi");
  Tap(World(), Key::Escape);
  EXPECT_TRUE(Settings().IsPaused());
  Tap(World(), Key::Escape);
  EXPECT_FALSE(Settings().IsPaused());
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  Input::QueueGamepadAdded(3, "Pad");
  World().RunFrames(1);
  Input::QueueGamepadButton(3, GamepadButton::Start, true);
  World().RunFrames(1);
  EXPECT_TRUE(Settings().IsPaused());
}

TEST_F(PauseTest, WhilePausedTheMoveKeysMoveNoOne) {
  Open("Gameplay-Single");
  InputAction* move = Movement("Player 2").MoveAction();
  Tap(World(), Key::Escape);
  EXPECT_FALSE(move->Enabled());
  Tap(World(), Key::Escape);
  EXPECT_TRUE(move->Enabled());
}

TEST_F(PauseTest, LosingTheFocusPausesAndGettingItBackDoesNotResume) {
  Open("Gameplay-Single");
  Application::SetFocused(false);
  World().RunFrames(1);
  EXPECT_TRUE(Settings().IsPaused());
  EXPECT_TRUE(Logged("Paused: the window lost the focus", LogLevel::Info));
  Application::SetFocused(true);
  World().RunSeconds(1.0);
  EXPECT_TRUE(Settings().IsPaused());
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
}

TEST_F(PauseTest, APlayersPadUnpluggedPausesAndItsReturnDoesNotResume) {
  Open("Gameplay-Multi");
  Input::QueueGamepadAdded(5, "Pad");
  World().RunFrames(1);
  Input::QueueGamepadButton(5, GamepadButton::South, true);
  World().RunFrames(1);
  ASSERT_EQ(Input::System().GamepadOwner(5), 0);
  Input::QueueGamepadRemoved(5);
  World().RunFrames(1);
  EXPECT_TRUE(Settings().IsPaused());
  Input::QueueGamepadAdded(5, "Pad");
  World().RunSeconds(0.5);
  EXPECT_TRUE(Settings().IsPaused());
}

TEST_F(PauseTest, NothingPausesByItselfOnceTheMatchIsOver) {
  Open("Gameplay-Single");
  GameTimeScale::EndMatch();
  Application::SetFocused(false);
  World().RunFrames(1);
  EXPECT_FALSE(Settings().IsPaused());
  EXPECT_FALSE(Named("PauseButton").ActiveSelf());  // the match's own screen takes over
}

// Escape pressed in the frame of the last death or in the frames after it:
// the game-over screen alone stays, the game stopped, and Escape opens no pause.
class PauseAtTheEndTest : public PauseTest, public testing::WithParamInterface<int> {};

TEST_P(PauseAtTheEndTest, APauseAroundTheLastDeathGivesWayToTheGameOverScreen) {
  const int framesAfterDeath = GetParam();
  Open("Gameplay-Single");
  std::vector<SceneObject*> players;
  World().FindAllWithTag("Player", players);
  ASSERT_EQ(players.size(), 1u);
  World().Destroy(*players[0]);
  World().RunFrames(framesAfterDeath);
  Input::QueueKey(Key::Escape, true);
  World().RunFrames(1);
  Input::QueueKey(Key::Escape, false);
  World().RunSeconds(1.0);
  EXPECT_FALSE(Settings().IsPaused());
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  EXPECT_FLOAT_EQ(testing_support::PanelAlpha(Named("PausePanel")), 0.0f);
  EXPECT_FLOAT_EQ(testing_support::PanelAlpha(Named("GameOver")), 1.0f);
  EXPECT_FALSE(Named("PauseButton").ActiveSelf());
  Tap(World(), Key::Escape);
  World().RunSeconds(0.5);
  EXPECT_FALSE(Settings().IsPaused());
  EXPECT_FLOAT_EQ(testing_support::PanelAlpha(Named("PausePanel")), 0.0f);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FramesAfterDeath, PauseAtTheEndTest, testing::Values(0, 1, 2));

TEST_F(PauseTest, BackLeavesForTheMainMenuBehindTheFadeAtScaleOne) {
  Open("Gameplay-Single");
  Click(World(), Named("PauseButton"));
  World().RunSeconds(0.5);
  Click(World(), Named("PausePanel/BackButton"));
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);  // the whole fade runs paused
  World().RunSeconds(kFadeSeconds);
  EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(PauseTest, AVolumeStoredIsShownAndAppliedAndAMoveIsKept) {
  World().preferences.SetFloat("MusicVolume", 0.25f);
  Open("Gameplay-Single");
  Slider* music = Named("PausePanel/MusicVolume/Slider").GetComponent<Slider>();
  EXPECT_FLOAT_EQ(music->Value(), 0.25f);
  EXPECT_FLOAT_EQ(AudioEngine::Current().GlobalParameter(content::Sounds().musicVolume), 0.25f);
  EXPECT_FALSE(World().preferences.HasKey("SFXVolume"));
  music->SetValue(0.5f);
  EXPECT_FLOAT_EQ(World().preferences.GetFloat("MusicVolume"), 0.5f);
  EXPECT_FLOAT_EQ(AudioEngine::Current().GlobalParameter(content::Sounds().musicVolume), 0.5f);
}

struct SkinCase {
  int stored;  // 0: never stored
  int skin;
};

class SkinTest : public PauseTest, public testing::WithParamInterface<SkinCase> {};

TEST_P(SkinTest, TheOnePlayerWearsTheSkinOfTheAvatarKept) {
  if (GetParam().stored) World().preferences.SetInt("player", GetParam().stored);
  Open("Gameplay-Single");
  std::vector<SceneObject*> players;
  World().FindAllWithTag("Player", players);
  ASSERT_EQ(players.size(), 1u);
  auto* renderer = players[0]->GetComponentInChildren<SkinnedMeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetMaterial(), content::CharacterAssets().skins[static_cast<std::size_t>(GetParam().skin)].get());
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinTest, testing::Values(SkinCase{0, 1}, SkinCase{1, 0}, SkinCase{2, 1}));

TEST_F(PauseTest, APhoneHasASwipeAreaOverEachPlayersViewADesktopNone) {
  Open("Gameplay-Multi");
  std::vector<OnScreenSwipe*> swipes;
  World().FindObjectsOfType(swipes);
  EXPECT_TRUE(swipes.empty());
  World().screen.isMobile = true;
  World().LoadScene("Gameplay-Multi");
  World().RunFrames(2);
  World().FindObjectsOfType(swipes);
  ASSERT_EQ(swipes.size(), 2u);
  EXPECT_EQ(swipes[0]->ControlPath(), "OnScreen/Swipe1");
  EXPECT_EQ(swipes[1]->ControlPath(), "OnScreen/Swipe2");
}

TEST_F(PauseTest, ASwipeOnAPhonesPlayAreaHopsTheCharacter) {
  World().screen.isMobile = true;
  Open("Gameplay-Single");
  World().RunSeconds(0.5);  // landed
  SceneObject& player = Named("Player 2");
  // A swipe to the right: along the starting lane, which holds nothing but its border trees.
  const float x = player.transform.Position().x;
  const Vec2 at{640.0f, 300.0f};
  testing_support::PointerDown(World(), at);
  World().RunFrames(1);
  World().GetSubsystem<UiSystem>().QueuePointer(0, PointerPhase::Move, at + Vec2(80.0f, 0.0f));
  World().RunFrames(1);
  testing_support::PointerUp(World(), at + Vec2(80.0f, 0.0f));
  World().RunSeconds(0.5);
  EXPECT_NEAR(player.transform.Position().x, x + 1.0f, 0.01f);
}

// Once a player is out, the survivor's swipe area widens with its view: a swipe
// in the half that was the other player's moves the survivor, on an upright
// phone (halves stacked) and on one held sideways (halves side by side).
class SurvivorSwipeTest : public PauseTest, public testing::WithParamInterface<bool> {};

TEST_P(SurvivorSwipeTest, TheSurvivorsSwipeAreaCoversTheWholeScreen) {
  const bool upright = GetParam();
  World().screen.isMobile = true;
  if (upright) World().screen.SetSize(720, 1280);
  Open("Gameplay-Multi");
  World().RunSeconds(0.5);  // landed
  World().Destroy(Named("Player 1"));
  World().RunSeconds(1.5);  // the survivor's view has widened
  std::vector<OnScreenSwipe*> swipes;
  World().FindObjectsOfType(swipes);
  ASSERT_EQ(swipes.size(), 1u);  // the other area is switched off with its camera
  EXPECT_EQ(swipes[0]->ControlPath(), "OnScreen/Swipe2");
  const Rect area = swipes[0]->Object().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(area.width, static_cast<float>(World().screen.width), 0.5f);
  EXPECT_NEAR(area.height, static_cast<float>(World().screen.height), 0.5f);

  // Player 1's half: the top one upright, the left one sideways.
  const Vec2 at = upright ? Vec2(360.0f, 1000.0f) : Vec2(320.0f, 360.0f);
  SceneObject& survivor = Named("Player 2");
  const float x = survivor.transform.Position().x;
  testing_support::PointerDown(World(), at);
  World().RunFrames(1);
  World().GetSubsystem<UiSystem>().QueuePointer(0, PointerPhase::Move, at + Vec2(80.0f, 0.0f));
  World().RunFrames(1);
  testing_support::PointerUp(World(), at + Vec2(80.0f, 0.0f));
  World().RunSeconds(0.5);
  EXPECT_NEAR(survivor.transform.Position().x, x + 1.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SurvivorSwipeTest, testing::Bool());

// Alone, the one player's gamepad row (player 1's buttons) stands under player 1's keys, not the second layout's.
TEST_F(PauseTest, TheOnePlayersGamepadRowStandsUnderTheFirstKeys) {
  Open("Gameplay-Single");
  std::vector<std::string> rows;
  for (Transform* c : Named("PausePanel/Controls").transform.Children()) {
    if (c->Object().name == "Row") rows.push_back(c->Object().GetComponent<TextLabel>()->Text());
  }
  EXPECT_THAT(rows, testing::ElementsAre("Keys 1", "Gamepad", "Keys 2"));
  const auto* bindings = Named("PausePanel/Controls").GetComponent<UIKeyBindings>();
  ASSERT_NE(bindings, nullptr);
  for (const auto& slot : bindings->slots) {
    if (slot.gamepad) {
      EXPECT_EQ(slot.action, "Player1/Move");
    }
  }
}

// The pause panel's gamepad row rebinds the one player's right to another button, which then hops.
TEST_F(PauseTest, APadButtonReboundInThePauseMovesTheOnePlayer) {
  Open("Gameplay-Single");
  Input::QueueGamepadAdded(5, "Pad");
  World().RunSeconds(0.5);  // landed
  Tap(World(), Key::Escape);
  World().RunSeconds(0.3);
  std::vector<SceneObject*> places;  // the gamepad row's: up, down, left, right
  for (Transform* c : Named("PausePanel/Controls").transform.Children()) {
    if (c->Object().name == "Button") places.push_back(&c->Object());
  }
  ASSERT_EQ(places.size(), 4u);
  Click(World(), *places[3]);
  auto padTap = [&](GamepadButton b) {
    Input::QueueGamepadButton(5, b, true);
    World().RunFrames(1);
    Input::QueueGamepadButton(5, b, false);
    World().RunFrames(1);
  };
  padTap(GamepadButton::North);
  EXPECT_TRUE(Settings().IsPaused()) << "the rebinding press is no menu press";
  Click(World(), Named("PausePanel/ResumeButton"));
  World().RunSeconds(0.3);
  SceneObject& player = Named("Player 2");
  const float x = player.transform.Position().x;  // along the starting lane, free but for its border trees
  padTap(GamepadButton::North);
  World().RunSeconds(0.5);
  EXPECT_NEAR(player.transform.Position().x, x + 1.0f, 0.01f);
  padTap(GamepadButton::DpadRight);  // no longer right
  World().RunSeconds(0.5);
  EXPECT_NEAR(player.transform.Position().x, x + 1.0f, 0.01f);
}

}  // namespace
