/*
 * The press fixes the origin, each drag recomputes the offset from that origin, and the release
 * sends the last offset and clears it for the next press.
 */
#include "game/match/OnScreenSwipe.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"

using namespace engine;

RectTransform* OnScreenSwipe::Knob() const { return Object().GetComponent<RectTransform>(); }

bool OnScreenSwipe::ToParentLocal(Vec2 screenPoint, Vec2& local) const {
  const RectTransform* knob = Knob();
  const RectTransform* parent = knob ? knob->ParentRect() : nullptr;
  return parent && parent->ScreenPointToLocalPoint(screenPoint, local);
}

void OnScreenSwipe::BeforeFirstFrame() {
  if (const RectTransform* knob = Knob()) m_StartPos = Vec3(knob->anchoredPosition, 0.0f);
}

void OnScreenSwipe::OnPointerDown(PointerEventData& eventData) { ToParentLocal(eventData.position, m_PointerDownPos); }

void OnScreenSwipe::OnDrag(PointerEventData& eventData) {
  Vec2 p;
  if (!ToParentLocal(eventData.position, p)) return;
  Vec2 delta = p - m_PointerDownPos;
  // With a range of 50, a delta of (60, 80) has length 100 and becomes (30, 40), so newPos is
  // (0.6, 0.8). A zero delta never reaches normalize.
  if (glm::dot(delta, delta) > m_MovementRange * m_MovementRange) delta = glm::normalize(delta) * m_MovementRange;
  if (RectTransform* knob = Knob()) knob->anchoredPosition = Vec2(m_StartPos) + delta;
  newPos = m_MovementRange != 0.0f ? delta / m_MovementRange : Vec2(0.0f);
}

void OnScreenSwipe::OnPointerUp(PointerEventData&) {
  if (RectTransform* knob = Knob()) knob->anchoredPosition = Vec2(m_StartPos);
  // Sent before newPos is cleared; a press without a drag sends zero here.
  SendValueToControl(newPos);
  newPos = Vec2(0.0f);
}

void OnScreenSwipe::OnPointerClick(PointerEventData& eventData) {
  if (!eventData.dragging) SendValueToControl({0.0f, 1.0f});
}
