#pragma once
// Shows toasts. One lives for the whole run: made on first use from the
// built-in resource "UINotificationManager" and kept across scene loads. Its
// messages are reused through a pool that keeps at most 20 free ones.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Pool.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/results/UINotificationMessage.h"

class UINotificationManager : public engine::Component {
 public:
  using MessagePool = engine::Pool<engine::Ref<UINotificationMessage>>;

  // The live manager, made from the built-in resource when there is none
  // (nullptr, with a warning, if the resource is missing).
  static UINotificationManager* Instance();

  engine::Template messagePref;                  // each message is a copy of it
  engine::Ref<engine::RectTransform> container;  // parent of the messages

  // Shows a rich-text message for `duration` seconds of real time; returns at once.
  void ShowMessage(std::string_view message, float duration = 2.0f);
  const MessagePool* Pool() const { return pool.get(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void CreatePool();
  engine::Ref<UINotificationMessage> TakeMessage();

  static engine::Ref<UINotificationManager> instance;
  std::unique_ptr<MessagePool> pool;
};
