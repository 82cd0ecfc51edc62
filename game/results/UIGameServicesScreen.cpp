/*
 * Draws the achievements and the leaderboard over whatever scene is running. OnCreate joins the
 * services' requests and the closing buttons; a request goes to Open, which sets page_, activates
 * the screen and fills the page's rows from what the services hold at that moment. The leaderboard
 * is filled a second time when onOnlineBoard reports while that page is showing. page_ alone
 * decides whether the screen counts as open, and Close sets it back to None and notes the frame.
 * OnDestroy leaves the events again, but only for the screen that joined them.
 */
#include "game/results/UIGameServicesScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"

using engine::GameServices;

engine::Ref<UIGameServicesScreen> UIGameServicesScreen::instance;

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "30 Dec 2026": the day of the services' clock reading (ms since 1970, UTC).
std::string DateOf(std::int64_t ms) {
  using namespace std::chrono;
  // Rounds down to midnight UTC, also before 1970: 86400000 gives 2 Jan 1970, and -1 gives 31 Dec
  // 1969.
  const auto day = floor<days>(sys_time<milliseconds>(milliseconds(ms)));
  const year_month_day ymd(day);
  // Months count from 1 and the table from 0, hence the -1.
  return fmt::format("{} {} {}", static_cast<unsigned>(ymd.day()), kMonths[static_cast<unsigned>(ymd.month()) - 1],
                     static_cast<int>(ymd.year()));
}

}  // namespace

// A screen already marked as destroyed counts as none, even while the reference still reaches it.
UIGameServicesScreen* UIGameServicesScreen::Instance() {
  UIGameServicesScreen* live = instance.Get();
  return live && !live->IsDestroyed() ? live : nullptr;
}

// closedFrame_ starts at the largest 64-bit value, so a screen that was never closed does not
// match an early frame.
bool UIGameServicesScreen::AnyOpen() {
  const UIGameServicesScreen* live = Instance();
  return live && (live->IsOpen() || live->closedFrame_ == engine::Time::FrameCount());
}

void UIGameServicesScreen::OnCreate() {
  // The second screen returns before it joins anything. joined_ stays false, so its OnDestroy
  // leaves the first screen's listeners and instance alone.
  if (Instance()) {
    engine::Log::Debug("A second game-services screen was made; it removes itself");
    Object().GetWorld().Destroy(Object());
    return;
  }
  instance = this;
  engine::World& world = Object().GetWorld();
  world.DontDestroyOnLoad(Object());
  auto& services = world.GetSubsystem<GameServices>();
  // The listeners hold a bare this, so the ids are kept for OnDestroy to take them out before the
  // screen is gone.
  showAchievementsId_ = services.onShowAchievements.Join([this] { ShowAchievements(); });
  showLeaderboardId_ = services.onShowLeaderboard.Join([this] { ShowLeaderboard(); });
  // The board can arrive after the player has closed the screen or gone to the achievements;
  // filling it then would put the leaderboard's heading over the wrong page.
  onlineBoardId_ = services.onOnlineBoard.Join([this] {
    if (page_ == Page::Leaderboard) FillLeaderboard();
  });
  if (backButton) backId_ = backButton->onClick.Join([this] { Close(); });
  if (outside) outsideId_ = outside->onClick.Join([this] { Close(); });
  joined_ = true;
  // Content may build the screen active, while page_ starts as None; this makes the two agree.
  if (screen) screen->SetActive(false);
}

void UIGameServicesScreen::OnDestroy() {
  if (!joined_) return;
  auto& services = Object().GetWorld().GetSubsystem<GameServices>();
  services.onShowAchievements.Leave(showAchievementsId_);
  services.onShowLeaderboard.Leave(showLeaderboardId_);
  services.onOnlineBoard.Leave(onlineBoardId_);
  if (backButton) backButton->onClick.Leave(backId_);
  if (outside) outside->onClick.Leave(outsideId_);
  joined_ = false;
  if (instance.Get() == this) instance.Reset();
}

void UIGameServicesScreen::Update() {
  if (!IsOpen()) return;
  FitPanel();  // the window may be resized or the phone turned while it is open
  auto& input = engine::Input::System();
  if (input.WasKeyPressed(engine::Key::Escape) || input.WasGamepadButtonPressed(engine::GamepadButton::East)) {
    // The scene's focus navigation must not take the same Escape to the panel under this screen.
    engine::FocusNavigator::IgnoreKeysThisFrame();
    Close();
  }
}

void UIGameServicesScreen::ShowAchievements() { Open(Page::Achievements); }
void UIGameServicesScreen::ShowLeaderboard() { Open(Page::Leaderboard); }

// The check makes a repeated call harmless: no second sound, and closedFrame_ keeps the frame of
// the real closing.
void UIGameServicesScreen::Close() {
  if (!IsOpen()) return;
  page_ = Page::None;
  closedFrame_ = engine::Time::FrameCount();
  if (backSfx.IsValid()) backSfx.Post(Object());
  if (screen) screen->SetActive(false);
}

void UIGameServicesScreen::FitPanel() {
  engine::RectTransform* fit = panelFit.Get();
  const engine::Canvas* canvas = fit ? fit->RootCanvas() : nullptr;
  // A size of zero or less would divide by zero or turn the scale negative below.
  if (!canvas || fit->sizeDelta.x <= 0.0f || fit->sizeDelta.y <= 0.0f) return;
  const engine::Vec2 room = canvas->Size() * screenShare;
  // The tighter side decides, and the 1 keeps the panel from growing. With a share of 0.94, a
  // canvas of 1000 x 500 leaves 940 x 470; a panel of 800 x 600 gives 1.175 and 0.783, so it is
  // drawn at 0.783.
  const float scale = std::min({1.0f, room.x / fit->sizeDelta.x, room.y / fit->sizeDelta.y});
  // Update comes here each frame while the screen is open, so the transform is written only when
  // the scale changes.
  if (fit->Object().transform.LocalScale().x != scale) fit->Object().transform.SetLocalScale({scale, scale, 1.0f});
}

void UIGameServicesScreen::Open(Page page) {
  // Read before page_ changes: going from one page to the other must not play the opening motion
  // again.
  const bool wasOpen = IsOpen();
  page_ = page;
  if (screen) screen->SetActive(true);
  FitPanel();
  // Real time: the screen is asked for while a finished match has stopped the game.
  if (!wasOpen && director && showBehavior) director->Play(*showBehavior);
  if (achievementsPage) achievementsPage->SetActive(page == Page::Achievements);
  if (leaderboardPage) leaderboardPage->SetActive(page == Page::Leaderboard);
  if (heading) heading->SetText(page == Page::Achievements ? "Achievements" : "Leaderboard");
  // Cleared before the fill, which may write a note of its own; otherwise the other page's note
  // could stay.
  SetNote("");
  if (page == Page::Achievements) {
    FillAchievements();
  } else {
    FillLeaderboard();
  }
  auto& services = Object().GetWorld().GetSubsystem<GameServices>();
  // The rows already show what was at hand; a newer board reaches them through onOnlineBoard.
  if (page == Page::Leaderboard) services.RefreshOnlineBoard(leaderboardId);
  // These notes come after the fill on purpose: being unavailable or not signed in replaces "No
  // scores yet" or this run's rank. With an online board the fill's own note stands.
  if (page == Page::Leaderboard && services.OnlineTopScores()) {
    // the online board needs nothing of this device
  } else if (!services.IsAvailable()) {
    SetNote("Game services are unavailable: nothing can be shown or saved");
  } else if (!services.IsAuthenticated()) {
    SetNote("Not signed in: new results are not saved");
  }
}

// Pairs rows and achievements by index and hides the rows left over, so a shorter list leaves no
// old text on show.
void UIGameServicesScreen::FillAchievements() {
  const auto& services = Object().GetWorld().GetSubsystem<GameServices>();
  for (std::size_t i = 0; i < achievementRows.size(); ++i) {
    const AchievementRow& row = achievementRows[i];
    const bool used = i < achievements.size();
    if (row.row) row.row->SetActive(used);
    if (!used) continue;
    const AchievementInfo& info = achievements[i];
    // An achievement the services have no state for is shown as locked, with a progress of 0.
    const auto state = services.Achievement(info.id);
    if (row.title) row.title->SetText(info.title);
    if (row.description) row.description->SetText(info.description);
    if (!row.status) continue;
    if (state && state->unlocked) {
      row.status->SetText(fmt::format("Unlocked {}", DateOf(state->unlockedAtMs)));
      row.status->color = unlockedColor;
    } else {
      const double progress = state ? std::max(0.0, state->progress) : 0.0;
      // The g format drops needless zeros: 50.0 reads "50 / 100" and 12.5 reads "12.5 / 100".
      row.status->SetText(fmt::format("{:g} / 100", progress));
      row.status->color = lockedColor;
    }
  }
  // Achievements past the last row are not drawn; the log is the only sign of it.
  if (achievementRows.size() < achievements.size()) {
    engine::Log::Warning(fmt::format("The achievements screen has {} rows for {} achievements", achievementRows.size(),
                                     achievements.size()));
  }
}

// Prefers the online board and falls back to this device's scores. It runs from Open and again
// from onOnlineBoard, so it sets the heading and rows anew each time.
void UIGameServicesScreen::FillLeaderboard() {
  const auto& services = Object().GetWorld().GetSubsystem<GameServices>();
  const auto online = services.OnlineTopScores();
  const char* title = online ? "Leaderboard \u00b7 Online" : "Leaderboard \u00b7 This device";
  if (heading) heading->SetText(title);
  // Only the local list is asked for by row count; an online list may be longer or shorter, and
  // the loops below stop at the rows there are.
  const auto scores = online ? *online : services.TopScores(leaderboardId, static_cast<int>(scoreRows.size()));
  // A row without a score shows nothing but stays as it is: what the screen is
  // made of never depends on which board answered (an online one is not in a replay).
  for (std::size_t i = 0; i < scoreRows.size(); ++i) {
    const ScoreRow& row = scoreRows[i];
    const bool used = i < scores.size();
    for (engine::Component* part : std::initializer_list<engine::Component*>{
             row.background.Get(), row.rank.Get(), row.score.Get(), row.date.Get()}) {
      if (part) part->SetEnabled(used);
    }
    if (!used) continue;
    const auto& entry = scores[i];
    if (row.rank) row.rank->SetText(fmt::format("#{}", entry.rank));
    if (row.score) row.score->SetText(fmt::format("{}", entry.score));
    if (row.date) row.date->SetText(DateOf(entry.reportedAtMs));
    if (row.background) row.background->color = entry.thisRun ? thisRunColor : rowColor;
  }
  if (engine::Log::TakesDebug()) {  // what a player reads, for a run without a screen
    std::string shown;
    for (std::size_t i = 0; i < scores.size() && i < scoreRows.size(); ++i) {
      shown += fmt::format(" #{} {}", scores[i].rank, scores[i].score);
    }
    engine::Log::Debug(fmt::format("{} shows{}", title, shown.empty() ? " no scores" : shown));
  }
  std::optional<GameServices::ScoreEntry> mine;
  // This run's own rank is looked up for the local board only, as it would mean nothing beside
  // online ranks.
  if (!online) mine = services.ThisRunScore(leaderboardId);
  if (scores.empty()) {
    // Ten scores shown and this run at rank 14 with 320 gives "This run: #14 with 320"; a rank
    // within the list gets no note.
    SetNote("No scores yet: play a match");
  } else if (mine && mine->rank > static_cast<int>(scores.size())) {
    SetNote(fmt::format("This run: #{} with {}", mine->rank, mine->score));
  } else if (online) {
    // Removes a note such as "Not signed in" that Open wrote over the local board before the
    // online one came.
    SetNote("");
  }
}

void UIGameServicesScreen::SetNote(const std::string& text) {
  if (note) note->SetText(text);
}
