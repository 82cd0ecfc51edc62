#pragma once
// The game services' own screens, drawn by the game over every scene: the
// achievements (title, description, unlocked with its date, or the progress)
// and the leaderboard (the best ten scores with their dates, this run's
// latest score marked). The client asks for them (GameServices'
// onShowAchievements and onShowLeaderboard); the back button, Escape, a
// gamepad's B or a tap outside the panel closes them.
//
// One lives for the whole run, kept across scene loads: content makes it when
// it registers the game (content/services/ServicesScreen.h). A second one
// made later destroys itself.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

class UIGameServicesScreen : public engine::Component {
 public:
  enum class Page { None, Achievements, Leaderboard };

  // What the achievements page lists, in order.
  struct AchievementInfo {
    std::string id;
    std::string title;
    std::string description;
  };
  struct AchievementRow {
    engine::Ref<engine::SceneObject> row;
    engine::Ref<engine::TextLabel> title;
    engine::Ref<engine::TextLabel> description;
    engine::Ref<engine::TextLabel> status;
  };
  struct ScoreRow {
    engine::Ref<engine::SceneObject> row;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::TextLabel> rank;
    engine::Ref<engine::TextLabel> score;
    engine::Ref<engine::TextLabel> date;
  };

  // The live screen, or nullptr.
  static UIGameServicesScreen* Instance();

  std::vector<AchievementInfo> achievements;
  std::string leaderboardId;

  engine::Ref<engine::SceneObject> screen;      // everything drawn, active only while open
  engine::Ref<engine::RectTransform> panelFit;  // the panel's frame, scaled down to fit a small or tall screen
  float screenShare = 0.94f;                    // the most of the screen's width and height the panel takes
  engine::Ref<engine::SceneObject> achievementsPage;
  engine::Ref<engine::SceneObject> leaderboardPage;
  engine::Ref<engine::TextLabel> heading;
  engine::Ref<engine::TextLabel> note;  // unavailable, not signed in, no scores, this run's rank
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Button> outside;  // the dimmed screen around the panel
  std::vector<AchievementRow> achievementRows;
  std::vector<ScoreRow> scoreRows;  // as many scores as rows are shown

  engine::Ref<engine::TimelineSequencer> director;  // plays showBehavior on the panel, on real time
  const engine::TimelineAsset* showBehavior = nullptr;
  engine::AudioEvent backSfx;  // posted when the screen closes, whichever way

  engine::Color rowColor{1.0f, 1.0f, 1.0f, 0.06f};
  engine::Color thisRunColor{0.98f, 0.76f, 0.18f, 0.45f};
  engine::Color unlockedColor{0.98f, 0.80f, 0.25f, 1.0f};
  engine::Color lockedColor{0.70f, 0.72f, 0.78f, 1.0f};

  void ShowAchievements();
  void ShowLeaderboard();
  void Close();
  Page Showing() const { return page_; }
  bool IsOpen() const { return page_ != Page::None; }
  // Whether the live screen is open, or closed in this very frame: other
  // screens leave that frame's Escape and B to it.
  static bool AnyOpen();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Open(Page page);
  void FitPanel();
  void FillAchievements();
  void FillLeaderboard();
  void SetNote(const std::string& text);

  static engine::Ref<UIGameServicesScreen> instance;
  Page page_ = Page::None;
  std::uint64_t closedFrame_ = std::numeric_limits<std::uint64_t>::max();
  bool joined_ = false;
  engine::ListenerId showAchievementsId_ = 0;
  engine::ListenerId showLeaderboardId_ = 0;
  engine::ListenerId onlineBoardId_ = 0;
  engine::ListenerId backId_ = 0;
  engine::ListenerId outsideId_ = 0;
};
