// The menus with the keyboard, through the input queue: Escape goes back one
// panel; the controls show the actions' keys and gamepad buttons and rebind
// them (a key or button in use is swapped, Escape or B cancels), kept across a
// restart; and a whole scripted run
// from the main menu through the selection into a match and back.
#include <gmock/gmock.h>

#include "engine/ui/FocusNavigator.h"
#include "game/menus/UIGameplaySettings.h"
#include "game/menus/UISelectionHold.h"
#include "tests/content/MainMenuScene.h"

using namespace engine;
using testing_support::Click;
using testing_support::FindNamed;
using testing_support::kFadeSeconds;
using testing_support::kPanelSeconds;
using testing_support::PanelAlpha;
using testing_support::Tap;

namespace {

class MenuControlsTest : public testing_support::MainMenuSceneTest {
 protected:
  void Show(const char* button) {
    Click(World(), Named(std::string("MainPanel/") + button));
    World().RunSeconds(kPanelSeconds);
  }
  // The settings' key buttons: player 1's up, down, left, right, then player 2's.
  SceneObject& KeySlot(int index) {
    std::vector<SceneObject*> keys;
    for (Transform* c : Named("SettingsPanel/Controls").transform.Children()) {
      if (c->Object().name == "Key") keys.push_back(&c->Object());
    }
    EXPECT_EQ(keys.size(), 8u);
    return *keys[static_cast<std::size_t>(index)];
  }
  std::string SlotText(int index) { return KeySlot(index).GetComponentInChildren<TextLabel>()->Text(); }
  // The gamepad rows' buttons: player 1's up, down, left, right, then player 2's.
  SceneObject& PadSlot(int index) {
    std::vector<SceneObject*> buttons;
    for (Transform* c : Named("SettingsPanel/Controls").transform.Children()) {
      if (c->Object().name == "Button") buttons.push_back(&c->Object());
    }
    EXPECT_EQ(buttons.size(), 8u);
    return *buttons[static_cast<std::size_t>(index)];
  }
  std::string Prompt() { return Named("SettingsPanel/Controls/Prompt").GetComponent<TextLabel>()->Text(); }
  std::string PadText(int index) { return PadSlot(index).GetComponentInChildren<TextLabel>()->Text(); }
  std::array<GamepadButton, 4> PadButtons(const char* action) {
    return Input::System().FindAction(action)->Bindings()[2].buttons;
  }
  void PadTap(GamepadButton button) {
    Input::QueueGamepadButton(kPad, button, true);
    World().RunFrames(1);
    Input::QueueGamepadButton(kPad, button, false);
    World().RunFrames(1);
  }
  // Clicks a gamepad place's button, then presses `button` on the pad.
  void RebindPad(int slot, GamepadButton button) {
    Click(World(), PadSlot(slot));
    PadTap(button);
  }
  void PlugPad() {
    Input::QueueGamepadAdded(kPad, "Pad");
    World().RunFrames(1);
  }
  static constexpr int kPad = 6;
  static constexpr std::array<GamepadButton, 4> kDpad{GamepadButton::DpadUp, GamepadButton::DpadDown,
                                                      GamepadButton::DpadLeft, GamepadButton::DpadRight};
  std::array<Key, 4> Player1Keys() { return Input::System().FindAction("Player1/Move")->Bindings()[0].keys; }
  // Clicks a key's button, then presses `key` as the new one.
  void Rebind(int slot, Key key) {
    Click(World(), KeySlot(slot));
    Tap(World(), key);
  }
};

struct BackCase {
  const char* button;  // opens the panel
  const char* panel;
};

class EscapeTest : public MenuControlsTest, public testing::WithParamInterface<BackCase> {};

TEST_P(EscapeTest, EscapeGoesBackOnePanel) {
  Show(GetParam().button);
  Tap(World(), Key::Escape);
  World().RunSeconds(kPanelSeconds);
  EXPECT_FLOAT_EQ(PanelAlpha(Named(GetParam().panel)), 0.0f);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("MainPanel")), 1.0f);
  Tap(World(), Key::Escape);  // the main panel has nothing to go back to
  World().RunSeconds(kPanelSeconds);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("MainPanel")), 1.0f);
  EXPECT_FALSE(Application::IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Panels, EscapeTest,
                         testing::Values(BackCase{"PlayButton", "PlayPanel"},
                                         BackCase{"SettingsButton", "SettingsPanel"},
                                         BackCase{"CreditsButton", "CreditsPanel"}));

TEST_F(MenuControlsTest, TheControlsShowTheActionsKeys) {
  const char* shown[] = {"W", "S", "A", "D", "Up", "Down", "Left", "Right"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(SlotText(i), shown[i]) << i;
  const char* pad[] = {"D-Up", "D-Down", "D-Left", "D-Right"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(PadText(i), pad[i % 4]) << i;
  EXPECT_EQ(Named("SettingsPanel/Controls/Gamepad").GetComponent<TextLabel>()->Text(), "Left Stick also moves");
}

TEST_F(MenuControlsTest, AGamepadButtonIsReboundAndAButtonInUseIsSwapped) {
  Show("SettingsButton");
  PlugPad();
  RebindPad(0, GamepadButton::North);
  EXPECT_EQ(PadButtons("Player1/Move"),
            (std::array<GamepadButton, 4>{GamepadButton::North, GamepadButton::DpadDown, GamepadButton::DpadLeft,
                                          GamepadButton::DpadRight}));
  EXPECT_EQ(PadText(0), "Y");
  EXPECT_FLOAT_EQ(PanelAlpha(Named("SettingsPanel")), 1.0f);
  // Player 1's own right button for its left: the two trade; player 2's pad keeps its d-pad.
  RebindPad(2, GamepadButton::DpadRight);
  EXPECT_EQ(PadButtons("Player1/Move"),
            (std::array<GamepadButton, 4>{GamepadButton::North, GamepadButton::DpadDown, GamepadButton::DpadRight,
                                          GamepadButton::DpadLeft}));
  EXPECT_EQ(PadText(3), "D-Left");
  RebindPad(4, GamepadButton::North);  // the same button on the other player's pad is no clash
  EXPECT_EQ(PadButtons("Player2/Move")[0], GamepadButton::North);
  EXPECT_EQ(PadButtons("Player1/Move")[0], GamepadButton::North);
}

struct PadCancelCase {
  const char* name;
  bool key;  // Escape on the keyboard, else the pad's button
  GamepadButton button;
};

class PadCancelTest : public MenuControlsTest, public testing::WithParamInterface<PadCancelCase> {};

TEST_P(PadCancelTest, CancelsAGamepadRebindingAndStaysOnThePanel) {
  Show("SettingsButton");
  PlugPad();
  Click(World(), PadSlot(1));
  EXPECT_EQ(PadText(1), "?");
  EXPECT_EQ(Prompt(), "Press a button \u2014 B to cancel");
  if (GetParam().key) {
    Tap(World(), Key::Escape);
  } else {
    PadTap(GetParam().button);
  }
  World().RunSeconds(kPanelSeconds);
  EXPECT_EQ(PadButtons("Player1/Move"), kDpad);
  EXPECT_EQ(PadText(1), "D-Down");
  EXPECT_EQ(Prompt(), "");
  EXPECT_FLOAT_EQ(PanelAlpha(Named("SettingsPanel")), 1.0f);
  PadTap(GamepadButton::West);  // after the cancel a press is no rebinding
  EXPECT_EQ(PadButtons("Player1/Move"), kDpad);
}

INSTANTIATE_TEST_SUITE_P(Presses, PadCancelTest,
                         testing::Values(PadCancelCase{"Escape", true, GamepadButton::Count},
                                         PadCancelCase{"B", false, GamepadButton::East},
                                         PadCancelCase{"Start", false, GamepadButton::Start}),
                         [](const testing::TestParamInfo<PadCancelCase>& c) { return std::string(c.param.name); });

TEST_F(MenuControlsTest, AKeyRebindingIsCancelledByAPadsButton) {
  Show("SettingsButton");
  PlugPad();
  Click(World(), KeySlot(0));
  PadTap(GamepadButton::East);
  EXPECT_EQ(SlotText(0), "W");
  Tap(World(), Key::K);
  EXPECT_EQ(Player1Keys()[0], Key::W);
}

TEST_F(MenuControlsTest, ReboundButtonsSurviveARestartAndReachTheOnePlayerMatch) {
  Show("SettingsButton");
  PlugPad();
  RebindPad(0, GamepadButton::North);
  World().Shutdown();
  Restart();
  Open();
  EXPECT_EQ(PadButtons("Player1/Move")[0], GamepadButton::North);
  EXPECT_EQ(PadText(0), "Y");
  World().LoadScene("Gameplay-Single");
  World().RunFrames(2);
  // The one-player action reads player 1's buttons (after its two keyboard layouts).
  EXPECT_EQ(Input::System().FindAction("Single/Move")->Bindings()[3].buttons[0], GamepadButton::North);
}

TEST_F(MenuControlsTest, AKeyIsReboundAndAKeyInUseIsSwapped) {
  Show("SettingsButton");
  Rebind(0, Key::K);
  EXPECT_EQ(Player1Keys(), (std::array<Key, 4>{Key::K, Key::S, Key::A, Key::D}));
  EXPECT_EQ(SlotText(0), "K");
  // Player 2's up arrow for player 1's down: the arrow moves, the S goes to player 2.
  Rebind(1, Key::Up);
  EXPECT_EQ(Player1Keys(), (std::array<Key, 4>{Key::K, Key::Up, Key::A, Key::D}));
  EXPECT_EQ(Input::System().FindAction("Player2/Move")->Bindings()[0].keys[0], Key::S);
  EXPECT_EQ(SlotText(4), "S");
  // A key of the same layout: the two places trade.
  Rebind(2, Key::D);
  EXPECT_EQ(Player1Keys(), (std::array<Key, 4>{Key::K, Key::Up, Key::D, Key::A}));
}

TEST_F(MenuControlsTest, EscapeCancelsARebindingAndStaysOnThePanel) {
  Show("SettingsButton");
  Click(World(), KeySlot(0));
  EXPECT_EQ(SlotText(0), "?");
  EXPECT_EQ(Prompt(), "Press a key \u2014 Esc to cancel");
  Tap(World(), Key::Escape);
  World().RunSeconds(kPanelSeconds);
  EXPECT_EQ(Player1Keys(), (std::array<Key, 4>{Key::W, Key::S, Key::A, Key::D}));
  EXPECT_EQ(SlotText(0), "W");
  EXPECT_EQ(Prompt(), "");
  EXPECT_FLOAT_EQ(PanelAlpha(Named("SettingsPanel")), 1.0f);
  // The next Escape is the panel's again.
  Tap(World(), Key::Escape);
  World().RunSeconds(kPanelSeconds);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("SettingsPanel")), 0.0f);
}

TEST_F(MenuControlsTest, ReboundKeysSurviveARestartAndReachTheMatch) {
  Show("SettingsButton");
  Rebind(0, Key::I);
  World().Shutdown();
  Restart();
  Open();
  EXPECT_EQ(Player1Keys()[0], Key::I);
  EXPECT_EQ(SlotText(0), "I");
  World().LoadScene("Gameplay-Single");
  World().RunFrames(2);
  EXPECT_EQ(Input::System().FindAction("Single/Move")->Bindings()[0].keys[0], Key::I);
}

TEST_F(MenuControlsTest, ResetControlsPutsTheGamesOwnKeysAndButtonsBackForGood) {
  Show("SettingsButton");
  PlugPad();
  Rebind(0, Key::K);
  Rebind(5, Key::J);
  RebindPad(2, GamepadButton::West);
  Click(World(), KeySlot(3));  // a place still waiting gives up too
  Click(World(), Named("SettingsPanel/Controls/ResetControls"));
  EXPECT_EQ(Player1Keys(), (std::array<Key, 4>{Key::W, Key::S, Key::A, Key::D}));
  EXPECT_EQ(PadButtons("Player1/Move"), kDpad);
  EXPECT_EQ(SlotText(3), "D");
  EXPECT_EQ(SlotText(5), "Down");
  EXPECT_EQ(Prompt(), "");
  Tap(World(), Key::L);  // no place listens any more
  EXPECT_EQ(Player1Keys()[3], Key::D);
  World().Shutdown();
  Restart();
  Open();
  EXPECT_EQ(Player1Keys()[0], Key::W);
  EXPECT_EQ(Input::System().FindAction("Player2/Move")->Bindings()[0].keys[1], Key::Down);
  EXPECT_EQ(PadButtons("Player1/Move"), kDpad);
}

TEST_F(MenuControlsTest, AVolumeSliderShowsItsFillAndItsValue) {
  Show("SettingsButton");
  auto* slider = Named("SettingsPanel/MusicVolume/Slider").GetComponent<Slider>();
  slider->SetValue(0.25f);
  World().RunFrames(1);
  const Rect track = slider->Object().GetComponent<RectTransform>()->GetRect();
  const Rect fill = Named("SettingsPanel/MusicVolume/Slider/Fill").GetComponent<RectTransform>()->GetRect();
  EXPECT_NEAR(fill.width, track.width * 0.25f, 0.5f);
  EXPECT_NEAR(fill.height, track.height, 0.5f);
  EXPECT_EQ(Named("SettingsPanel/MusicVolume/Value").GetComponent<TextLabel>()->Text(), "25%");
}

TEST_F(MenuControlsTest, VolumesSetInTheMenuAreFoundByThePausePanel) {
  Show("SettingsButton");
  Named("SettingsPanel/SfxVolume/Slider").GetComponent<Slider>()->SetValue(0.3f);
  EXPECT_FLOAT_EQ(World().preferences.GetFloat("SFXVolume"), 0.3f);
  World().LoadScene("Gameplay-Multi");
  World().RunFrames(2);
  EXPECT_FLOAT_EQ(Named("PausePanel/SfxVolume/Slider").GetComponent<Slider>()->Value(), 0.3f);
}

TEST_F(MenuControlsTest, APadThatHeldAnAvatarBelongsToThatPlayer) {
  Show("PlayButton");
  Input::QueueGamepadAdded(4, "Pad");
  World().RunFrames(1);
  for (int i = 0; i < 2; ++i) {  // the d-pad to player 2's avatar
    Input::QueueGamepadButton(4, GamepadButton::DpadRight, true);
    World().RunFrames(1);
    Input::QueueGamepadButton(4, GamepadButton::DpadRight, false);
    World().RunFrames(1);
  }
  Input::QueueGamepadButton(4, GamepadButton::South, true);
  World().RunSeconds(1.1);
  Input::QueueGamepadButton(4, GamepadButton::South, false);
  World().RunFrames(1);
  EXPECT_TRUE(Named("PlayPanel/Player2").GetComponent<UISelectionHold>()->IsSelected());
  EXPECT_EQ(Input::System().GamepadOwner(4), 1);
}

// From the main menu to a one-player match and back, with the keyboard only.
TEST_F(MenuControlsTest, AScriptedRunFromTheMenuThroughAMatchAndBack) {
  Tap(World(), Key::Enter);  // focuses Play
  Tap(World(), Key::Enter);  // presses it
  World().RunSeconds(kPanelSeconds);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("PlayPanel")), 1.0f);
  Tap(World(), Key::Tab);  // player 1's avatar, the first in reach
  Input::QueueKey(Key::Enter, true);
  World().RunSeconds(1.1);
  Input::QueueKey(Key::Enter, false);
  World().RunFrames(1);
  EXPECT_TRUE(Named("PlayPanel/Player1").GetComponent<UISelectionHold>()->IsSelected());
  Tap(World(), Key::Down);  // the play button, shown under the avatars
  Tap(World(), Key::Enter);
  World().RunSeconds(kFadeSeconds);
  ASSERT_EQ(World().ActiveSceneName(), "Gameplay-Single");
  EXPECT_EQ(World().preferences.GetInt("player"), 1);

  Tap(World(), Key::W);  // a hop
  World().RunSeconds(0.5);
  Tap(World(), Key::Escape);
  EXPECT_TRUE(Named("PausePanel").GetComponent<UIGameplaySettings>()->IsPaused());
  Tap(World(), Key::Right);  // from nothing to the first: resume; then right to the main menu
  Tap(World(), Key::Right);
  ASSERT_NE(World().FindObjectOfType<FocusNavigator>()->Focused(), nullptr);
  EXPECT_EQ(World().FindObjectOfType<FocusNavigator>()->Focused()->name, "BackButton");
  Tap(World(), Key::Enter);
  World().RunSeconds(kFadeSeconds);
  EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  EXPECT_FLOAT_EQ(PanelAlpha(Named("MainPanel")), 1.0f);
}

}  // namespace
