#pragma once
// The UI's per-frame work, one per world (World::GetSubsystem<UiSystem>()):
//
// - Input (frame step 4): pointer events queued by the window (mouse, touch)
//   or by tests with QueuePointer are routed to the top-most target under the
//   pointer: press, drag (past a threshold), release and click.
// - Layout (frame step 7, after LateUpdate): aspect-ratio fitters are applied
//   and every element of every active canvas is resolved to its screen
//   rectangle, in draw order, into DrawList() for the renderer. A subtree that
//   can be neither seen nor hit (under a canvas group at alpha 0 that lets the
//   pointer through, as a hidden panel is) is passed over: nothing of it is
//   listed and its fitters wait until it is seen or hit again.
//
// Draw order: canvases by sorting order (then creation), each canvas's tree
// depth first in sibling order, an object's graphics in component order. The
// top-most pointer target is the last one in that order whose screen rectangle
// holds the point, that is a pointer target, and whose canvas groups let the
// pointer through.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class World;
class Canvas;
class Graphic;

// One graphic as the renderer draws it this frame. The pointers are valid
// until the end of the frame.
struct UiDrawItem {
  const Graphic* graphic = nullptr;
  Rect screenRect;     // pixels, origin at the lower left, scale included
  Vec2 scale{1.0f};    // screen pixels per canvas unit here (font sizes, corner radii)
  float alpha = 1.0f;  // product of the canvas groups above (the graphic's own colour not included)
  int canvasOrder = 0;
};

class UiSystem : public Subsystem {
 public:
  explicit UiSystem(World& world);
  int Order() const override { return 100; }  // after animation and cameras
  void ProcessInput() override;
  void LateFrame() override;

  // A device-agnostic pointer event, consumed in the next input step.
  void QueuePointer(int pointerId, PointerPhase phase, Vec2 screenPosition);
  float dragThreshold = 10.0f;  // pixels

  // The top-most pointer target at a screen point, or nullptr.
  SceneObject* Raycast(Vec2 screenPoint);
  // The graphics of the last layout pass, in draw order.
  const std::vector<UiDrawItem>& DrawList() const { return drawList_; }
  // Runs the layout pass now (the frame does it after LateUpdate).
  void Layout();

  void RegisterCanvas(Canvas& canvas);

 private:
  struct QueuedPointer {
    int pointerId;
    PointerPhase phase;
    Vec2 position;
  };
  struct PointerState {
    int pointerId = 0;
    bool pressed = false;
    PointerEventData data;
  };
  // Draw: the layout pass (fitters applied, every visible graphic); Hit: a
  // raycast (only what can take the pointer).
  enum class WalkPurpose { Draw, Hit };
  // What stays the same over the walk of one canvas.
  struct WalkContext {
    const Canvas* canvas;
    int order;
    WalkPurpose purpose;
  };
  template <class Visit>
  void Walk(WalkPurpose purpose, Visit&& visit);
  // `parent` is null for the canvas's own object, which covers the screen.
  template <class Visit>
  void WalkObject(SceneObject& object, const RectPlacement* parent, float alpha, bool blocks,
                  const WalkContext& context, Visit& visit);
  // Fills sorted_ and forgets the canvases that are gone.
  void SortCanvases();
  PointerState& StateOf(int pointerId);
  void Handle(const QueuedPointer& input);
  void Press(PointerState& s);
  void Move(PointerState& s);
  void Release(PointerState& s);

  World& world_;
  std::vector<Ref<Canvas>> canvases_;  // in the order they were made
  std::vector<Canvas*> sorted_;        // the live ones in draw order, for the walk under way
  std::vector<QueuedPointer> queue_;
  std::vector<QueuedPointer> processing_;
  std::vector<PointerState> pointers_;
  std::vector<UiDrawItem> drawList_;
};

}  // namespace engine
