/*
 * Shows a toast when GameServices reports an unlocked achievement. The object starts inactive; the
 * unlock event switches it on, passes the text to the UINotificationManager and starts a routine
 * that switches it off again. That routine waits slightly longer than the message lasts, since it
 * acts only when the manager's pool has nothing active.
 */
#include "content/services/AchievementToasts.h"

#include <fmt/format.h>

#include "content/services/ServicesScreen.h"
#include "content/ui/UiResources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/services/GameServices.h"

using namespace engine;

namespace content {

namespace {
constexpr double kPutAwayMargin = 0.1;  // the toast hands its message back at the end of its time
}  // namespace

std::string AchievementToasts::Message(std::string_view title) {
  return fmt::format("Achievement unlocked: <b><color=#FFCC40>{}</color></b>", title);
}

void AchievementToasts::OnCreate() {
  GetWorld().DontDestroyOnLoad(Object());
  unlockedId_ = GetWorld().GetSubsystem<GameServices>().onAchievementUnlocked.Join(
      [this](const std::string& id) { Unlocked(id); });
  joined_ = true;
}

void AchievementToasts::OnDestroy() {
  // unlockedId_ holds a real listener only once OnCreate has joined, so without that there is
  // nothing to leave.
  if (!joined_) return;
  GetWorld().GetSubsystem<GameServices>().onAchievementUnlocked.Leave(unlockedId_);
  joined_ = false;
}

void AchievementToasts::Unlocked(const std::string& achievementId) {
  UINotificationManager* manager = toasts.Get();
  if (!manager || IsDestroyed()) return;
  std::string_view title = achievementId;  // one the game has no title for: named as stored
  for (const auto& a : AchievementTexts()) {
    if (a.id == achievementId) title = a.title;
  }
  // Activated first, because the object rests inactive between toasts.
  Object().SetActive(true);
  manager->ShowMessage(Message(title), kSeconds);
  StartRoutine(PutAwayWhenDone());
}

Routine AchievementToasts::PutAwayWhenDone() {
  co_await WaitRealSeconds(kSeconds + kPutAwayMargin);
  const UINotificationManager* manager = toasts.Get();
  // Unlocks at 0 s and 2 s check at 3.1 s and 5.1 s; a message still active at the first check
  // leaves the object on for the second.
  if (manager && manager->Pool() && manager->Pool()->CountActive() == 0) Object().SetActive(false);
}

void RegisterAchievementToasts(World& world) {
  world.Instantiate(Template{.name = "AchievementToasts", .build = [](SceneObject& root) {
                               root.presentationOnly = true;
                               UINotificationManager& manager = BuildToasts(root, kAchievementToastStrip);
                               root.AddComponent<AchievementToasts>().toasts = manager;
                             }})
      .SetActive(false);
}

}  // namespace content
