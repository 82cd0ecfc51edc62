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
  if (!joined_) return;
  GetWorld().GetSubsystem<GameServices>().onAchievementUnlocked.Leave(unlockedId_);
  joined_ = false;
}

void AchievementToasts::Unlocked(const std::string& achievementId) {
  UINotificationManager* manager = toasts.Get();
  if (!manager) return;
  for (const auto& a : AchievementTexts()) {
    if (a.id == achievementId) return manager->ShowMessage(Message(a.title), kSeconds);
  }
  manager->ShowMessage(Message(achievementId), kSeconds);  // one the game has no title for: named as stored
}

void RegisterAchievementToasts(World& world) {
  world.Instantiate(Template{.name = "AchievementToasts", .build = [](SceneObject& root) {
                               root.presentationOnly = true;
                               UINotificationManager& manager = BuildToasts(root, kAchievementToastStrip);
                               root.AddComponent<AchievementToasts>().toasts = manager;
                             }});
}

}  // namespace content
