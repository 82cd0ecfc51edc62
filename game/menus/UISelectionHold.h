#pragma once
// An avatar that a player joins with by pressing and holding it: the gauge
// fills while the press lasts and drains while it does not, both at fillSpeed
// per second of game time. A full gauge raises onSelected, marks the avatar
// selected and switches the component off, so it takes no more presses until
// ResetAll. The reset clears the selected flag as well, so a selection from an
// earlier visit to the panel never counts again.
#include <memory>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

class UISelectionHold : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  float fillSpeed = 1.0f;
  std::shared_ptr<const engine::Sprite> normalState;
  std::shared_ptr<const engine::Sprite> selectedState;
  engine::Ref<engine::Image> avatar;
  engine::Ref<engine::Image> fillImage;
  engine::AudioEvent holdSfx;
  engine::AudioEvent releaseSfx;
  engine::EventList onSelected;

  bool IsSelected() const { return isSelected; }
  bool IsHold() const { return isHold; }
  void ResetAll();

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Update() override;

 private:
  bool isSelected = false;
  bool isHold = false;
};
