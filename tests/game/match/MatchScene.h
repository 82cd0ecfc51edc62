#pragma once
// A small match for the manager's, the score board's and the game-over
// screen's tests: plain characters tagged "Player" (no physics: a test moves
// or destroys them), one camera with a camera brain and one virtual camera per
// player (split top and bottom with two), the game-over panel with its
// pop-up, buttons and labels, the score board, and the three score variables.
// The scene is registered under the name a test asks for and opened at once.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "engine/services/GameServices.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"
#include "game/match/GameManager.h"
#include "game/match/HeighChecker.h"
#include "game/match/UIScoreControl.h"
#include "game/results/UIGameOver.h"
#include "game/variables/UIntVariable.h"
#include "tests/game/results/MusicScene.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

struct MatchPlayer {
  engine::Ref<engine::SceneObject> character;
  engine::Ref<engine::SceneObject> view;  // the virtual camera's object
  engine::Ref<engine::CameraBrain> brain;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::TextLabel> label;
};

class MatchTest : public WorldTest {
 protected:
  using UIntVariable = Quillmoss::ScriptableVariables::UIntVariable;
  static constexpr int kFirstViewLayer = 20;
  static constexpr int kLayer2 = 3, kLayer3 = 5, kLayer4 = 8;

  MatchTest() {
    p1.name = "P1 Score";
    p2.name = "P2 Score";
    high.name = "High Score";
    popupShow.duration = 0.3;
    popupHide.duration = 0.3;
    highListener = high.onValueChange.Join([this](const std::uint32_t& v) { highWrites.push_back(v); });
  }
  ~MatchTest() override { high.onValueChange.Leave(highListener); }

  // Registers `scene` as a match of `playerCount` characters and opens it.
  void OpenMatch(const std::string& scene, int playerCount) {
    World().RegisterScene(scene, [this, playerCount](engine::World& w) { BuildMatch(w, playerCount); });
    World().OpenScene(scene);
  }

  void BuildMatch(engine::World& w, int playerCount) {
    players.clear();
    if (!MusicManager::Instance()) AddTestMusicManager(w, kLayer2, kLayer3, kLayer4);  // made once for the run
    auto& managerObject = w.CreateObject("GameManager");
    auto& gm = managerObject.AddComponent<GameManager>();
    manager = gm;
    shader = engine::Material::Make("Accent");
    gm.shader = shader;

    auto& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& board = w.CreateObject("ScoreBoard", &canvas.transform);
    auto& control = board.AddComponent<UIScoreControl>();
    scoreControl = control;
    for (int i = 0; i < playerCount; ++i) {
      MatchPlayer p;
      auto& character = w.CreateObject(i == 0 ? "Player1" : "Player2");
      character.tag = "Player";
      character.transform.SetPosition(engine::Vec3(static_cast<float>(i), 1.0f, 0.0f));
      auto& checker = character.AddComponent<Velloran::HeighChecker>();
      checker.onBeforeDestroy.Join([this] {
        if (GameManager* m = manager.Get()) m->RemovePlayer();
      });
      p.character = character;

      auto& view = w.CreateObject("VirtualCamera");
      view.layer = kFirstViewLayer + i;
      view.AddComponent<engine::VirtualCamera>().follow = character;
      p.view = view;
      auto& cameraObject = w.CreateObject("Camera");
      auto& camera = cameraObject.AddComponent<engine::Camera>();
      camera.cullingMask = 1u << (kFirstViewLayer + i);
      camera.rect = playerCount == 1 ? engine::Rect{0, 0, 1, 1} : engine::Rect{0, i == 0 ? 0.5f : 0.0f, 1, 0.5f};
      p.camera = camera;
      p.brain = cameraObject.AddComponent<engine::CameraBrain>();

      auto& labelObject = w.CreateObject("Score", &board.transform);
      labelObject.AddComponent<engine::RectTransform>();
      p.label = labelObject.AddComponent<engine::TextLabel>();
      control.scores.push_back(ScoreData{.score = i == 0 ? &p1 : &p2, .player = character, .textMesh = p.label});
      players.push_back(p);
    }

    auto& panel = w.CreateObject("GameOver", &canvas.transform);
    panel.AddComponent<engine::RectTransform>();
    panel.AddComponent<engine::CanvasGroup>();
    panel.AddComponent<engine::TimelineSequencer>().clock = engine::TimelineClock::RealTime;
    auto& popup = panel.AddComponent<UIPopup>();
    popup.showBehavior = &popupShow;
    popup.hideBehavior = &popupHide;
    auto& screen = panel.AddComponent<UIGameOver>();
    screen.p1Score = &p1;
    screen.p2Score = &p2;
    screen.highScore = &high;
    screen.label = Child(panel, "Result").AddComponent<engine::TextLabel>();
    screen.score = Child(panel, "Score").AddComponent<engine::TextLabel>();
    screen.retryButton = Child(panel, "Retry").AddComponent<engine::Button>();
    screen.leaderboardButton = Child(panel, "Leaderboard").AddComponent<engine::Button>();
    screen.exitButton = Child(panel, "Exit").AddComponent<engine::Button>();
    screen.retrySfx = engine::AudioEvent("Play_Retry");
    screen.clickSfx = engine::AudioEvent("Play_Click");
    screen.backSfx = engine::AudioEvent("Play_Back");
    screen.turnOffObjects.push_back(board);
    gameOver = screen;
    gm.uIGameOver = screen;
  }

  engine::SceneObject& Child(engine::SceneObject& parent, const char* name) {
    auto& o = parent.GetWorld().CreateObject(name, &parent.transform);
    o.AddComponent<engine::RectTransform>();
    return o;
  }

  // Destroys the characters (at this frame's destruction step) and runs the frame.
  void KillInOneFrame(std::initializer_list<int> which) {
    for (int i : which) World().Destroy(*players[static_cast<std::size_t>(i)].character);
    World().RunFrames(1);
  }

  // The states set on the "Music" group, in order.
  std::vector<std::string> SwitchStates() { return MusicStates(World()); }

  // Captured log lines at `level` that contain `fragment`.
  int LogCount(std::string_view fragment, engine::LogLevel level = engine::LogLevel::Info) {
    int n = 0;
    for (const auto& line : World().log.Captured())
      n += line.level == level && line.text.find(fragment) != std::string::npos;
    return n;
  }

  // The game-service requests of that kind, in order.
  std::vector<engine::GameServices::Request> Requests(engine::GameServices::RequestKind kind) {
    std::vector<engine::GameServices::Request> out;
    for (const auto& r : engine::GameServices::Current().Requests()) {
      if (r.kind == kind) out.push_back(r);
    }
    return out;
  }

  UIntVariable p1, p2, high;
  std::vector<std::uint32_t> highWrites;
  engine::ListenerId highListener = 0;
  engine::TimelineAsset popupShow{"Show"}, popupHide{"Hide"};
  std::shared_ptr<engine::Material> shader;
  engine::Ref<GameManager> manager;
  engine::Ref<UIScoreControl> scoreControl;
  engine::Ref<UIGameOver> gameOver;
  std::vector<MatchPlayer> players;
};

}  // namespace testing_support
