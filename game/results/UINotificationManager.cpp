#include "game/results/UINotificationManager.h"

#include "engine/core/BuiltIn.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Not destroyed, nor about to be at the end of this frame.
bool Alive(const Ref<UINotificationMessage>& m) { return m && !m->IsDestroyed(); }
}  // namespace

Ref<UINotificationManager> UINotificationManager::instance;

UINotificationManager* UINotificationManager::Instance() {
  return InstanceFromResource(instance, "UINotificationManager");
}

void UINotificationManager::OnCreate() {
  GetWorld().DontDestroyOnLoad(Object());
  CreatePool();
}

void UINotificationManager::CreatePool() {
  const Ref<UINotificationManager> self = this;
  MessagePool::Hooks hooks;
  hooks.create = [self]() -> Ref<UINotificationMessage> {
    UINotificationManager* m = self.Get();
    if (!m) return {};
    Transform* parent = m->container ? &m->container->GetTransform() : &m->GetTransform();
    SceneObject& made = m->GetWorld().Instantiate(m->messagePref, parent);
    auto* message = made.GetComponent<UINotificationMessage>();
    if (!message) Log::Warning("A toast template has no UINotificationMessage");
    return message;
  };
  hooks.onGet = [](Ref<UINotificationMessage>& m) {
    if (Alive(m)) m->Object().SetActive(true);
  };
  hooks.onRelease = [](Ref<UINotificationMessage>& m) {
    if (Alive(m)) m->Object().SetActive(false);
  };
  hooks.onDestroy = [](Ref<UINotificationMessage>& m) {
    if (m) m->GetWorld().Destroy(m->Object());
  };
  pool = std::make_unique<MessagePool>(std::move(hooks), false, 10, 20);
}

Ref<UINotificationMessage> UINotificationManager::TakeMessage() {
  // A free message that someone else destroyed is forgotten, and the next one taken.
  while (true) {
    const bool reusing = pool->CountInactive() > 0;
    Ref<UINotificationMessage> m = pool->Get();
    if (Alive(m)) return m;
    pool->Forget();
    if (!reusing) return {};  // a template without a message: nothing to show
  }
}

void UINotificationManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void UINotificationManager::ShowMessage(std::string_view message, float duration) {
  // Made inside a scene build, the manager's creation has not run yet.
  if (!pool) CreatePool();
  Ref<UINotificationMessage> m = TakeMessage();
  if (!m) return;
  const Ref<UINotificationManager> self = this;
  Callback<> endAction = [self, m] {
    UINotificationManager* manager = self.Get();
    if (!manager || !manager->pool) return;
    // A message destroyed by someone else while out never comes back.
    if (Alive(m)) {
      manager->pool->Release(m);
    } else {
      manager->pool->Forget();
    }
  };
  // Refused while the manager is still being built: the message goes straight back.
  if (!StartRoutine(m->ShowNotification(std::string(message), std::move(endAction), duration))) pool->Release(m);
}
