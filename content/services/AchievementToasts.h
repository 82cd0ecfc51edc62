#pragma once
// A toast at the moment an achievement is unlocked, naming it. Whether one
// shows depends on what the profile had unlocked before, which a seeded run
// must not: the toasts are presentation only, left out of the game's state,
// and have a canvas and a manager of their own beside the effects' toasts.
// Between toasts the object is inactive: its canvas is laid out only while
// one shows.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/results/UINotificationManager.h"

namespace engine {
class World;
}

namespace content {

class AchievementToasts final : public engine::Component {
 public:
  static constexpr float kSeconds = 3.0f;

  engine::Ref<UINotificationManager> toasts;

  // What the toast says for an achievement of that title.
  static std::string Message(std::string_view title);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Unlocked(const std::string& achievementId);
  engine::Routine PutAwayWhenDone();

  engine::ListenerId unlockedId_ = 0;
  bool joined_ = false;
};

// Makes the run's one achievement toasts object (kept across scene loads).
void RegisterAchievementToasts(engine::World& world);

}  // namespace content
