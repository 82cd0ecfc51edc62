#pragma once
// Keeps a UI rectangle over the part of the screen a camera draws to, so that
// a touch area stays on its player's view while that view changes (a split
// view widening to the whole screen once the other player is out). Once the
// camera is gone the area's object is deactivated: it leaves its part of the
// screen to the views that remain.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

class UIViewportArea : public engine::Component {
 public:
  engine::Ref<engine::Camera> viewCamera;

 protected:
  void BeforeFirstFrame() override { Follow(); }
  // After the frame's routines have moved the viewport, before the UI's layout.
  void LateUpdate() override { Follow(); }

 private:
  void Follow();
  engine::Rect applied{-1.0f, -1.0f, 0.0f, 0.0f};
};
