/*
 * Copies the camera's viewport rectangle into the anchors when it differs from the one last
 * applied.
 */
#include "game/display/UIViewportArea.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void UIViewportArea::Follow() {
  const Camera* camera = viewCamera.Get();
  if (!camera || camera->IsDestroyed()) {
    Object().SetActive(false);
    return;
  }
  const Rect view = camera->rect;
  if (view == applied) return;  // most frames: nothing moved, nothing marked for layout
  RectTransform* rect = Object().GetComponent<RectTransform>();
  if (!rect) return;
  rect->SetAnchors({view.x, view.y}, {view.XMax(), view.YMax()});
  // With no offset or extra size the rectangle coincides with its anchors.
  rect->sizeDelta = {0.0f, 0.0f};
  rect->anchoredPosition = {0.0f, 0.0f};
  // Recorded only once applied, so an object without a RectTransform tries again next frame.
  applied = view;
}
