/*
 * Builds the main menu scene: music, a backdrop, a canvas with the main, play, settings and
 * credits panels, and an attract mode with its own canvas on top. The builders make the widgets
 * and hand them to screen components, which carry the behaviour once the scene runs. Order
 * matters: the main panel comes first because the other three are given a reference to it, and
 * UIMainMenu is attached after all three exist. Two small behaviours live here, the movement hints
 * over the avatars, refreshed after a rebinding, and the claiming of a gamepad by the player who
 * joined with it.
 */
#include "content/scenes/MainMenu.h"

#include "content/audio/GameAudio.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/PlayerInput.h"
#include "content/match/MatchContent.h"
#include "content/menus/AttractDemo.h"
#include "content/menus/AttractTuning.h"
#include "content/menus/AvatarSprites.h"
#include "content/menus/Credits.h"
#include "content/menus/MenuBackdrop.h"
#include "content/menus/MenuWidgets.h"
#include "content/menus/SettingsContent.h"
#include "content/ui/UiResources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Ui.h"
#include "engine/ui/VerticalLayout.h"
#include "game/display/VersionViewer.h"
#include "game/menus/UIAttractMode.h"
#include "game/menus/UICredits.h"
#include "game/menus/UIKeyBindings.h"
#include "game/menus/UIMainMenu.h"
#include "game/menus/UIMainMenuPlay.h"
#include "game/menus/UIMainMenuSettings.h"
#include "game/menus/UISelectionHold.h"
#include "game/results/UIPopup.h"

using namespace engine;

namespace content {

namespace {

using menus::ButtonLook;
using menus::Palette;
using menus::Place;

constexpr int kMenuCanvasOrder = 10;
// One above the menu, 11 over 10, so the hint lies on top of it.
constexpr int kAttractCanvasOrder = kMenuCanvasOrder + 1;
constexpr float kHoldFillSpeed = 1.0f;  // a second of holding joins

// In the card's upper left corner, beside the panel's title.
const Place kBackPlace{.position = {-375.0f, 392.0f}, .size = {190.0f, 84.0f}};
const ButtonLook kBackLook{.fill = Palette::kButton, .text = Palette::kButtonText, .fontSize = 40.0f};

// Carries the main panel's parts to BuildMainMenu, which wires them up after the other panels
// exist. The pointers own nothing; the objects belong to the world.
struct MainPanel {
  UIPopup* popup;
  Button *play, *settings, *achievements, *leaderboard, *credits, *exit;
};

MainPanel BuildMainPanel(World& world, Transform& safe) {
  UIPopup& popup = menus::MakePanel(world, safe, "MainPanel", true);
  Transform& p = popup.GetTransform();
  // Each title line over a soft shadow of itself, to read over the busy world behind.
  auto titled = [&](const char* name, const char* text, const char* shadowText, float y, float height, float size) {
    // The shadow is made before its title line, so that the line is drawn over it. It sits 5 to
    // the right and 6 below: for the title at 330 that is 324.
    auto& shadow = menus::MakeLabel(world, p, "Shadow", shadowText,
                                    {.position = {5.0f, y - 6.0f}, .size = {1400.0f, height}}, size, true);
    shadow.color = {0.05f, 0.08f, 0.15f, 0.55f};
    menus::MakeLabel(world, p, name, text, {.position = {0.0f, y}, .size = {1400.0f, height}}, size, true);
  };
  // The shadow gets the word without the colour tag, which would otherwise paint part of the
  // shadow yellow too.
  titled("Title", "lane<color=#FFD23F>hop</color>", "lanehop", 330.0f, 220.0f, 170.0f);
  titled("Tagline", "Hop across endless lanes. Mind the traffic!", "Hop across endless lanes. Mind the traffic!",
         205.0f, 60.0f, 40.0f);
  const ButtonLook small{.fontSize = 40.0f};
  // The button pointers start null and are filled in one by one below; all six must be set before
  // m is returned.
  MainPanel m{&popup};
  m.play = &menus::MakeButton(world, p, "PlayButton", "Play", {.position = {0, 70}, .size = {640, 140}},
                              {.fill = Palette::kPrimary, .text = Palette::kText, .fontSize = 64.0f});
  // The paired buttons line up with Play: centred 165 from the middle and 310 wide, each reaches
  // from 10 to 320, which is half of Play's 640 and leaves a gap of 20 between them.
  m.settings =
      &menus::MakeButton(world, p, "SettingsButton", "Settings", {.position = {-165, -80}, .size = {310, 110}}, small);
  m.credits =
      &menus::MakeButton(world, p, "CreditsButton", "Credits", {.position = {165, -80}, .size = {310, 110}}, small);
  m.achievements = &menus::MakeButton(world, p, "AchievementsButton", "Achievements",
                                      {.position = {-165, -210}, .size = {310, 110}}, {.fontSize = 36.0f});
  m.leaderboard = &menus::MakeButton(world, p, "LeaderboardButton", "Leaderboard",
                                     {.position = {165, -210}, .size = {310, 110}}, {.fontSize = 36.0f});
  m.exit = &menus::MakeButton(world, p, "ExitButton", "Exit", {.position = {0, -345}, .size = {640, 100}},
                              {.fill = Palette::kDanger, .text = Palette::kText, .fontSize = 44.0f});
  // Exit is hidden rather than left out, so UIMainMenu is still given a valid button where the
  // platform cannot quit.
  if (!Application::CanQuit()) m.exit->Object().SetActive(false);
  auto& version = menus::MakeLabel(
      world, p, "Version", "", {.anchor = {1.0f, 0.0f}, .position = {-170.0f, 40.0f}, .size = {300.0f, 50.0f}}, 30.0f);
  version.alignment = TextAlignment::Right;
  version.color = Palette::kText;
  // The label is made empty and handed to this component, which supplies the text.
  version.Object().AddComponent<Velloran::Utils::VersionViewer>().versionTextField = version;
  return m;
}

// Makes one avatar to press and hold: a picture that takes the pointer, a name below it and a
// gauge under that. The hold component gets the picture, its two looks and the gauge's fill, and
// is returned so that the caller can listen for the selection.
UISelectionHold& BuildAvatar(World& world, Transform& parent, const char* name, const char* title, Color color,
                             float x) {
  SceneObject& root = world.CreateObject(name, &parent);
  auto& rect = root.AddComponent<RectTransform>();
  rect.anchoredPosition = {x, 40.0f};
  rect.sizeDelta = {300.0f, 300.0f};
  auto& picture = root.AddComponent<Image>();
  auto& hold = root.AddComponent<UISelectionHold>();
  // Lets keys and gamepads reach the avatar as well as a pointer.
  root.AddComponent<Focusable>();
  hold.fillSpeed = kHoldFillSpeed;
  hold.normalState = menus::AvatarSprite(color, false);
  hold.selectedState = menus::AvatarSprite(color, true);
  // Shows the resting look from the start, before the hold component has had any reason to change
  // it.
  picture.sprite = hold.normalState;
  hold.avatar = picture;
  hold.holdSfx = Sounds().hold;
  hold.releaseSfx = Sounds().release;

  auto& label = menus::MakeLabel(world, root.transform, "Name", title,
                                 {.anchor = {0.5f, 0.0f}, .position = {0, -40}, .size = {300, 60}}, 44.0f, true);
  label.color = color;
  SceneObject& track = world.CreateObject("GaugeTrack", &root.transform);
  auto& trackRect = track.AddComponent<RectTransform>();
  trackRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  trackRect.anchoredPosition = {0.0f, -100.0f};
  trackRect.sizeDelta = {280.0f, 30.0f};
  auto& trackImage = track.AddComponent<Image>();
  trackImage.sprite = RoundedSprite();
  trackImage.color = {0.0f, 0.0f, 0.0f, 0.35f};
  // The track and its fill take no pointer, so the avatar's picture stays the target for touches.
  trackImage.raycastTarget = false;
  SceneObject& gauge = world.CreateObject("Gauge", &track.transform);
  // Stretched over the track, so the bar follows the track's size and only its fill amount shows
  // progress.
  gauge.AddComponent<RectTransform>().Stretch();
  auto& fill = gauge.AddComponent<Image>();
  fill.color = Palette::kPrimary;
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Horizontal;
  fill.SetFillAmount(0.0f);
  fill.raycastTarget = false;
  hold.fillImage = fill;
  return hold;
}

// A gamepad that held an avatar until it joined belongs to that player from then on.
void ClaimPadOnSelect(UISelectionHold& avatar, int player) {
  // Captures just the player's number and looks up the navigator when the selection happens, so
  // the handler keeps no pointer into the scene.
  avatar.onSelected.Join([player] {
    const FocusNavigator* navigator = World::Current().FindObjectOfType<FocusNavigator>();
    // A negative index means that no pad is pressing, as when a finger or a key made the
    // selection, and then nothing is claimed. Pad 0 is a real pad, hence the test for at least
    // zero.
    if (const int pad = navigator ? navigator->PressingGamepad() : -1; pad >= 0) {
      Input::System().ClaimGamepad(pad, player);
    }
  });
}

// Over an avatar, how that player moves, in the keys and buttons bound when
// the menu starts and after every rebinding.
class MoveHintLabel final : public Component {
 public:
  Ref<TextLabel> label;
  int player = 0;
  // Asks for the hint's text afresh on each call, so it shows the bindings of that moment. It is
  // called before the first frame and again from the handler that BuildMainMenu puts on the key
  // bindings.
  void Refresh() {
    if (TextLabel* l = label.Get()) l->SetText(MoveHint(player, 2, GetWorld().screen.isMobile, true));
  }

 protected:
  void BeforeFirstFrame() override { Refresh(); }  // the saved bindings are loaded by then
};

// The label is a child of the avatar, anchored to its top edge, so it moves with it. Its text
// stays empty until the first Refresh.
void AddMoveHint(World& world, Transform& avatar, int player, Color color) {
  auto& label = menus::MakeLabel(world, avatar, "Moves", "",
                                 {.anchor = {0.5f, 1.0f}, .position = {0, 36}, .size = {440, 44}}, 28.0f, true);
  // Moves each channel 35 percent of the way to white: 0.2 becomes 0.2 + 0.8 × 0.35 = 0.48, while
  // 1.0 stays as it is. The hint keeps the avatar's hue but is lighter than its name.
  label.color = {color.r + (1.0f - color.r) * 0.35f, color.g + (1.0f - color.g) * 0.35f,
                 color.b + (1.0f - color.b) * 0.35f, 1.0f};
  auto& hint = label.Object().AddComponent<MoveHintLabel>();
  hint.label = label;
  hint.player = player;
}

UIPopup& BuildPlayPanel(World& world, Transform& safe, UIPopup& mainPanel) {
  UIPopup& popup = menus::MakePanel(world, safe, "PlayPanel", false);
  Transform& p = popup.GetTransform();
  // The card is made before the texts and buttons, so that they are drawn over it.
  menus::MakeCard(world, p, {.position = {0, -10}, .size = {1000, 940}});
  menus::MakeLabel(world, p, "Title", "Who's playing?", {.position = {0, 390}, .size = {540, 110}}, 70.0f, true);
  auto& hint = menus::MakeLabel(world, p, "Hint", "Press and hold your avatar to join",
                                {.position = {0, 305}, .size = {900, 60}}, 38.0f);
  hint.color = Palette::kMuted;
  // A phone has neither keys nor pads to speak of: there the fingers join.
  const char* how = world.screen.isMobile ? "Each player touches and holds their own avatar, then taps Play"
                                          : "Keys or gamepad: choose with the arrows, hold Enter or A";
  auto& keys = menus::MakeLabel(world, p, "KeysHint", how, {.position = {0, -250}, .size = {900, 50}}, 30.0f);
  keys.color = Palette::kMuted;
  UISelectionHold& p1 = BuildAvatar(world, p, "Player1", "Player 1", SkinColor(0), -240.0f);
  UISelectionHold& p2 = BuildAvatar(world, p, "Player2", "Player 2", SkinColor(1), 240.0f);
  // Players count from 0 here, so the avatar titled Player 1 has index 0. The claim, the hint and
  // the skin colour have to use the same index for an avatar.
  ClaimPadOnSelect(p1, 0);
  ClaimPadOnSelect(p2, 1);
  AddMoveHint(world, p1.GetTransform(), 0, SkinColor(0));
  AddMoveHint(world, p2.GetTransform(), 1, SkinColor(1));
  Button& play = menus::MakeButton(world, p, "PlayButton", "Play", {.position = {0, -340}, .size = {520, 120}},
                                   {.fill = Palette::kPrimary, .text = Palette::kText, .fontSize = 60.0f});
  Button& back = menus::MakeButton(world, p, "BackButton", "Back", kBackPlace, kBackLook);
  menus::MarkCancel(back);

  // The screen component sits on the popup's own object and receives the widgets made above. It
  // needs both holds, since they tell who has joined, and the main panel for the way back.
  auto& screen = popup.Object().AddComponent<UIMainMenuPlay>();
  screen.p1Hold = p1;
  screen.p2Hold = p2;
  screen.mainmenuPopup = mainPanel;
  screen.playButton = play;
  screen.backButton = back;
  screen.fadeInGradient = FadeCoverGradient();
  screen.fadeOutGradient = FadeUncoverGradient();
  screen.playSfx = Sounds().play;
  screen.backSfx = Sounds().back;
  return popup;
}

UIPopup& BuildSettingsPanel(World& world, Transform& safe, UIPopup& mainPanel) {
  UIPopup& popup = menus::MakePanel(world, safe, "SettingsPanel", false);
  Transform& p = popup.GetTransform();
  menus::MakeCard(world, p, {.position = {0, -10}, .size = {1000, 940}});
  menus::MakeLabel(world, p, "Title", "Settings", {.position = {0, 390}, .size = {900, 110}}, 80.0f, true);
  // The shared builder places the volume sliders and the control rows under the title and returns
  // the widgets. The two sliders are handed to the screen component below, together with the
  // volumes from Sounds.
  const menus::SettingsWidgets w = menus::BuildVolumesAndControls(world, p, 270.0f, menus::MenuControlRows());
  Button& back = menus::MakeButton(world, p, "BackButton", "Back", kBackPlace, kBackLook);
  menus::MarkCancel(back);

  auto& screen = popup.Object().AddComponent<UIMainMenuSettings>();
  screen.backButton = back;
  screen.musicSlider = w.music;
  screen.sfxSlider = w.sfx;
  screen.mainmenuPopup = mainPanel;
  screen.backSfx = Sounds().back;
  screen.musicVolume = Sounds().musicVolume;
  screen.sfxVolume = Sounds().sfxVolume;
  return popup;
}

// The common base of both credit templates. The colour is a starting value, which each template
// replaces after the call.
void BuildCreditLine(SceneObject& root, float height, float fontSize) {
  root.AddComponent<RectTransform>().sizeDelta = {0.0f, height};
  auto& label = root.AddComponent<TextLabel>();
  label.fontSize = fontSize;
  label.color = Palette::kText;
}

// Makes the frame of the credits but none of their lines. The list is left empty, and UICredits
// gets it together with the categories and one template each for headings and entries.
UIPopup& BuildCreditsPanel(World& world, Transform& safe, UIPopup& mainPanel) {
  UIPopup& popup = menus::MakePanel(world, safe, "CreditsPanel", false);
  Transform& p = popup.GetTransform();
  menus::MakeCard(world, p, {.position = {0, -10}, .size = {1000, 940}});
  menus::MakeLabel(world, p, "Title", "Credits", {.position = {0, 390}, .size = {900, 110}}, 80.0f, true);
  SceneObject& list = world.CreateObject("List", &p);
  auto& listRect = list.AddComponent<RectTransform>();
  listRect.anchoredPosition = {0.0f, -40.0f};
  listRect.sizeDelta = {700.0f, 720.0f};
  list.AddComponent<VerticalLayout>().spacing = 2.0f;
  Button& back = menus::MakeButton(world, p, "BackButton", "Back", kBackPlace, kBackLook);
  menus::MarkCancel(back);

  auto& credits = popup.Object().AddComponent<UICredits>();
  // The build functions capture nothing, so the templates stay usable after this function has
  // returned.
  credits.plainTextPref = Template{.name = "CreditHeading", .build = [](SceneObject& root) {
                                     BuildCreditLine(root, 66.0f, 34.0f);
                                     // The label was added by BuildCreditLine just before, so the
                                     // lookup finds it.
                                     root.GetComponent<TextLabel>()->color = Palette::kFocus;
                                   }};
  credits.textButtonPref = Template{.name = "CreditEntry", .build = [](SceneObject& root) {
                                      BuildCreditLine(root, 34.0f, 29.0f);
                                      root.GetComponent<TextLabel>()->color = Palette::kLink;
                                      // The label takes no pointer: a clear image under it does.
                                      auto& target = root.AddComponent<Image>();
                                      target.color = Color::Clear();
                                      root.AddComponent<Button>();
                                    }};
  credits.container = list;
  credits.backButton = back;
  credits.mainMenuPopup = mainPanel;
  credits.categories = menus::CreditCategories();
  credits.backSfx = Sounds().back;
  credits.clickSfx = Sounds().click;
  return popup;
}

// The hint over the attract play, low on the screen over a dark rounded band.
SceneObject& BuildAttractHint(World& world) {
  SceneObject& safe = menus::MakeScreen(world, "AttractCanvas", kAttractCanvasOrder);
  // Shared by the band and the text, so that the words stay centred on the band when it is moved
  // or resized.
  const Place band{.anchor = {0.5f, 0.0f}, .position = {0.0f, 110.0f}, .size = {760.0f, 96.0f}};
  SceneObject& back = world.CreateObject("HintBand", &safe.transform);
  auto& rect = back.AddComponent<RectTransform>();
  rect.SetAnchors(band.anchor, band.anchor);
  rect.anchoredPosition = band.position;
  rect.sizeDelta = band.size;
  auto& image = back.AddComponent<Image>();
  image.sprite = RoundedSprite();
  image.color = {0.05f, 0.08f, 0.15f, 0.6f};
  // Neither the band nor the text takes the pointer, so the hint does not catch the tap it asks
  // for.
  image.raycastTarget = false;
  const char* text = world.screen.isMobile ? "Tap the screen" : "Press any key";
  auto& label = menus::MakeLabel(world, safe.transform, "Hint", text, band, 48.0f, true);
  label.color = Palette::kText;
  label.raycastTarget = false;
  // Returns the whole canvas object and not its safe area, so the caller can show or hide band and
  // text as one.
  return safe.transform.Parent()->Object();
}

// Puts the demo and the idle watcher on one object. The watcher gets the menu's group to fade and
// the hint to show, and drives the demo through the two callbacks.
void BuildAttract(World& world, SceneObject& backdrop, CanvasGroup& menu) {
  const AttractTuning& t = kAttractTuning;
  SceneObject& hint = BuildAttractHint(world);
  SceneObject& o = world.CreateObject("AttractMode");
  auto& demo = o.AddComponent<AttractDemo>();
  demo.backdrop = backdrop;
  demo.restartSeconds = t.restartSeconds;
  auto& attract = o.AddComponent<UIAttractMode>();
  attract.idleSeconds = t.idleSeconds;
  attract.fadeSeconds = t.menuFadeSeconds;
  attract.stickDeadZone = t.stickDeadZone;
  attract.menuGroup = menu;
  attract.hint = hint;
  // The callbacks hold a Ref and check it at each call, so they do nothing once the demo is gone.
  attract.onStart = [play = Ref<AttractDemo>(demo)] {
    if (AttractDemo* d = play.Get()) d->Play();
  };
  attract.onStop = [play = Ref<AttractDemo>(demo)] {
    if (AttractDemo* d = play.Get()) d->Stop();
  };
}

void BuildMainMenu(World& world) {
  AddMusicManager(world);
  SceneObject& backdrop = menus::BuildMenuBackdrop(world);
  SceneObject& safe = menus::MakeScreen(world, "MenuCanvas", kMenuCanvasOrder);
  // MakeScreen returns the safe area; its parent is the canvas object. Focus navigation and the
  // group go there so that they cover all four panels.
  SceneObject& screen = safe.transform.Parent()->Object();
  menus::AddFocusNavigation(screen);
  auto& menuGroup = screen.AddComponent<CanvasGroup>();
  MainPanel m = BuildMainPanel(world, safe.transform);
  UIPopup& play = BuildPlayPanel(world, safe.transform, *m.popup);
  UIPopup& settings = BuildSettingsPanel(world, safe.transform, *m.popup);
  UIPopup& credits = BuildCreditsPanel(world, safe.transform, *m.popup);
  // A key rebound in the settings shows at once over the avatars.
  if (auto* bindings = settings.Object().GetComponentInChildren<UIKeyBindings>(true)) {
    // Holds the play panel through a Ref and gathers its hints at the time of the rebinding. If
    // the panel is gone by then, the handler returns early.
    bindings->onRebound = [panel = Ref<SceneObject>(play.Object())] {
      SceneObject* p = panel.Get();
      if (!p) return;
      std::vector<MoveHintLabel*> hints;
      p->GetComponentsInChildren(hints, true);
      for (MoveHintLabel* h : hints) h->Refresh();
    };
  }

  // Attached once all the popups it opens have been made.
  auto& menu = m.popup->Object().AddComponent<UIMainMenu>();
  menu.playButton = m.play;
  menu.settingsButton = m.settings;
  menu.achievementsButton = m.achievements;
  menu.leaderboardButton = m.leaderboard;
  menu.creditsButton = m.credits;
  menu.exitButton = m.exit;
  menu.playPopup = play;
  menu.creditsPopup = credits;
  menu.settingsPopup = settings;
  menu.playSfx = Sounds().play;
  menu.clickSfx = Sounds().click;
  // Comes last because it needs the backdrop to swap for the demo and the group that fades the
  // finished menu.
  BuildAttract(world, backdrop, menuGroup);
}

}  // namespace

// Only hands over the builder; no object is made until the world loads the scene by this name.
void RegisterMainMenu(World& world) { world.RegisterScene("MainMenu", BuildMainMenu); }

}  // namespace content
