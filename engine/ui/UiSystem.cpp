#include "engine/ui/UiSystem.h"

#include <bit>
#include <cstdint>
#include <exception>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {

// The nearest object, from `start` up through its parents, with a switched-on
// component implementing I.
template <class I>
SceneObject* FindHandlerObject(SceneObject* start) {
  for (Transform* t = start ? &start->transform : nullptr; t; t = t->Parent()) {
    for (const auto& c : t->Object().Components()) {
      if (dynamic_cast<I*>(c.get()) && c->Enabled() && !c->IsDestroyed()) return &t->Object();
    }
  }
  return nullptr;
}

// Calls `call` on every switched-on component of `object` implementing I. A
// handler that fails is logged and the others still run.
template <class I, class F>
void Send(SceneObject* object, F&& call) {
  if (!object) return;
  for (std::size_t i = 0; i < object->Components().size(); ++i) {
    Component* c = object->Components()[i].get();
    I* handler = dynamic_cast<I*>(c);
    if (!handler || !c->Enabled() || c->IsDestroyed()) continue;
    try {
      call(*handler);
    } catch (const std::exception& e) {
      Log::Error(fmt::format("A pointer handler on \"{}\" failed: {}", object->name, e.what()));
    }
  }
}

enum class UiPart { Other, Rect, Group, Fitter, Graphic };

// What a component is to the layout walk. The walk visits every component of
// every UI object each frame, and dynamic_cast (which compares type names)
// was most of its cost; the UI's classes are final, and in one program each
// type has one type_info object, so comparing their addresses is exact.
UiPart PartOf(const Component& c) {
  const std::type_info* t = &typeid(c);
  if (t == &typeid(RectTransform)) return UiPart::Rect;
  if (t == &typeid(Image) || t == &typeid(TextLabel)) return UiPart::Graphic;
  if (t == &typeid(CanvasGroup)) return UiPart::Group;
  if (t == &typeid(RatioFitter)) return UiPart::Fitter;
  return UiPart::Other;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  queue_.reserve(32);
  processing_.reserve(32);
  drawList_.reserve(256);
  sorted_.reserve(16);
}

void UiSystem::RegisterCanvas(Canvas& canvas) {
  for (const auto& c : canvases_) {
    if (c.Get() == &canvas) return;
  }
  canvases_.push_back(canvas);
}

void UiSystem::SortCanvases() {
  // Each canvas is looked up once: the gone are dropped, the others inserted in
  // draw order (a handful of canvases, stable, and no allocation).
  sorted_.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i].Get();
    if (!canvas) continue;
    canvases_[kept++] = canvases_[i];
    std::size_t j = sorted_.size();
    sorted_.push_back(canvas);
    for (; j > 0; --j) {
      const Canvas& a = *sorted_[j - 1];
      const bool inOrder =
          a.sortingOrder < canvas->sortingOrder ||
          (a.sortingOrder == canvas->sortingOrder && a.Object().CreationIndex() <= canvas->Object().CreationIndex());
      if (inOrder) break;
      sorted_[j] = sorted_[j - 1];
    }
    sorted_[j] = canvas;
  }
  canvases_.resize(kept);
}

template <class Visit>
void UiSystem::Walk(WalkPurpose purpose, Visit&& visit) {
  SortCanvases();
  for (Canvas* canvas : sorted_) {
    if (!canvas->IsActiveAndEnabled() || !canvas->IsRoot()) continue;
    const WalkContext context{canvas, canvas->sortingOrder, purpose};
    WalkObject(canvas->Object(), nullptr, 1.0f, true, context, visit);
  }
}

template <class Visit>
void UiSystem::WalkObject(SceneObject& object, const RectPlacement* parent, float alpha, bool blocks,
                          const WalkContext& context, Visit& visit) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  const auto components = object.Components();
  RectTransform* rect = nullptr;
  const RatioFitter* fitter = nullptr;
  // The graphics among the first 64 components, by index; any beyond are looked for again.
  std::uint64_t graphics = 0;
  bool graphicsBeyond = false;
  for (std::size_t k = 0; k < components.size(); ++k) {
    Component* p = components[k].get();
    if (p->IsDestroyed()) continue;
    switch (PartOf(*p)) {
      case UiPart::Rect:
        if (!rect) rect = static_cast<RectTransform*>(p);
        break;
      case UiPart::Group:
        if (const auto* g = static_cast<const CanvasGroup*>(p); g->Enabled()) {
          alpha *= g->alpha;
          blocks = blocks && g->blocksRaycasts;
        }
        break;
      case UiPart::Fitter:
        if (!fitter && p->Enabled()) fitter = static_cast<const RatioFitter*>(p);
        break;
      case UiPart::Graphic:
        if (k < 64) {
          graphics |= std::uint64_t{1} << k;
        } else {
          graphicsBeyond = true;
        }
        break;
      case UiPart::Other:
        break;
    }
  }
  // Nothing under a group at alpha 0 that lets the pointer through can be
  // seen or hit: hidden panels cost nothing. They are laid out (fitters
  // included) on the first pass that finds them visible or hittable again.
  if (!blocks && (context.purpose == WalkPurpose::Hit || alpha <= 0.0f)) return;
  RectPlacement placement;
  if (!parent) {
    if (rect) placement = context.canvas->RootPlacement(rect->pivot);
  } else if (rect) {
    if (context.purpose == WalkPurpose::Draw && fitter) fitter->Apply(*rect, parent->size);
    placement = rect->ResolveUnder(*parent);
  } else {
    placement = *parent;
  }
  // The visits change no component: the graphics found above are still the graphics.
  for (std::uint64_t left = graphics; left != 0; left &= left - 1) {
    Component& c = *components[static_cast<std::size_t>(std::countr_zero(left))];
    if (c.Enabled()) visit(static_cast<Graphic&>(c), placement, alpha, blocks, context.order);
  }
  for (std::size_t k = 64; graphicsBeyond && k < components.size(); ++k) {
    Component& c = *components[k];
    if (PartOf(c) == UiPart::Graphic && c.Enabled() && !c.IsDestroyed()) {
      visit(static_cast<Graphic&>(c), placement, alpha, blocks, context.order);
    }
  }
  for (Transform* child : object.transform.Children()) {
    WalkObject(child->Object(), &placement, alpha, blocks, context, visit);
  }
}

void UiSystem::Layout() {
  drawList_.clear();
  Walk(WalkPurpose::Draw, [this](const Graphic& g, const RectPlacement& p, float alpha, bool, int order) {
    drawList_.push_back({&g, ScreenRectOf(p), p.scale, alpha, order});
  });
}

void UiSystem::LateFrame() { Layout(); }

SceneObject* UiSystem::Raycast(Vec2 screenPoint) {
  SceneObject* top = nullptr;
  Walk(WalkPurpose::Hit, [&](Graphic& g, const RectPlacement& p, float, bool blocks, int) {
    if (g.raycastTarget && blocks && ScreenRectOf(p).Contains(screenPoint)) top = &g.Object();
  });
  return top;
}

// ---- pointer events -------------------------------------------------------------

void UiSystem::QueuePointer(int pointerId, PointerPhase phase, Vec2 screenPosition) {
  // A replay holds every pointer event of its run and lets in only its own.
  if (const auto* input = world_.FindSubsystem<InputSystem>(); input && !input->TakesQueuedEvents()) return;
  queue_.push_back({pointerId, phase, screenPosition});
}

void UiSystem::ProcessInput() {
  if (queue_.empty()) return;
  std::swap(queue_, processing_);  // events queued by a handler wait for the next frame
  const auto* input = world_.FindSubsystem<InputSystem>();
  InputTape* tape = input ? input->Tape() : nullptr;
  for (const QueuedPointer& pointer : processing_) {
    if (tape) {
      tape->Consumed({.kind = InputEventKind::Pointer,
                      .code = static_cast<std::uint8_t>(pointer.phase),
                      .device = pointer.pointerId,
                      .value = pointer.position});
    }
    Handle(pointer);
  }
  processing_.clear();
}

UiSystem::PointerState& UiSystem::StateOf(int pointerId) {
  for (PointerState& s : pointers_) {
    if (s.pointerId == pointerId) return s;
  }
  PointerState& s = pointers_.emplace_back();
  s.pointerId = pointerId;
  s.data.pointerId = pointerId;
  return s;
}

void UiSystem::Handle(const QueuedPointer& input) {
  PointerState& s = StateOf(input.pointerId);
  s.data.delta = input.position - s.data.position;
  s.data.position = input.position;
  switch (input.phase) {
    case PointerPhase::Down:
      if (s.pressed) Release(s);  // a lost release: end the old press first
      Press(s);
      break;
    case PointerPhase::Move:
      Move(s);
      break;
    case PointerPhase::Up:
      if (s.pressed) Release(s);
      break;
  }
}

void UiSystem::Press(PointerState& s) {
  PointerEventData& d = s.data;
  d.delta = {0.0f, 0.0f};
  d.pressPosition = d.position;
  d.dragging = false;
  d.eligibleForClick = true;
  SceneObject* hit = Raycast(d.position);
  d.pointerCurrentRaycast = hit;
  SceneObject* press = FindHandlerObject<PointerDownHandler>(hit);
  if (!press) press = FindHandlerObject<PointerClickHandler>(hit);
  d.pointerPress = press;
  d.pointerDrag = FindHandlerObject<DragHandler>(hit);
  s.pressed = true;
  Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
}

void UiSystem::Move(PointerState& s) {
  if (!s.pressed) return;
  PointerEventData& d = s.data;
  SceneObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging && glm::length(d.position - d.pressPosition) >= dragThreshold) {
    d.dragging = true;
    Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(d); });
    // A drag taken over by another object than the pressed one ends the press there.
    SceneObject* press = d.pointerPress.Get();
    if (press && press != drag) {
      Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
    }
  }
  if (d.dragging) Send<DragHandler>(d.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(d); });
}

void UiSystem::Release(PointerState& s) {
  PointerEventData& d = s.data;
  SceneObject* hit = Raycast(d.position);
  d.pointerCurrentRaycast = hit;
  SceneObject* press = d.pointerPress.Get();
  Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
  SceneObject* clickTarget = FindHandlerObject<PointerClickHandler>(hit);
  if (press && d.pointerPress.Get() == clickTarget && d.eligibleForClick) {
    Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (d.dragging) Send<DragHandler>(d.pointerDrag.Get(), [&](DragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
  s.pressed = false;
}

}  // namespace engine
