/*
 * Lets the keyboard and gamepads move a focus among UI elements and press them. Each frame Update
 * first releases a press whose key was let go, then drops a focus that can't be reached, and then
 * acts on one key: cancel before tab, submit and the directions. Collect rebuilds `candidates_` on
 * such a key press, and Cancel, Step, Move and FocusedIndex read that list, so it has to run
 * before them. Presses go through the element's own pointer handlers, so a button reacts as it
 * does to a pointer.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The frame whose keys went to something else, per world.
struct IgnoredKeys : Subsystem {
  explicit IgnoredKeys(World&) {}
  // The highest value, so that no early frame, 0 included, counts as ignored before the first
  // request.
  std::uint64_t frame = ~0ull;
};

// The elements that may take the focus, per world, in no particular order.
struct FocusTargets : Subsystem {
  explicit FocusTargets(World&) { items.reserve(64); }
  struct Item {
    // A plain pointer that keeps nothing alive: a target has to be removed before it is freed.
    Component* component;
    const Button* button;  // the same component when it is one, for its interactable test
    const Slider* slider;
  };
  std::vector<Item> items;
};

bool IsUnder(const SceneObject* hit, const SceneObject& object) {
  // Walking up from the hit lets a child, such as a button's label, count as the element. A null
  // hit is under nothing.
  for (const Transform* t = hit ? &hit->transform : nullptr; t; t = t->Parent()) {
    if (&t->Object() == &object) return true;
  }
  return false;
}

template <class Handler, class Call>
void SendTo(SceneObject& object, Call&& call) {
  for (const auto& c : object.Components()) {
    if (c->IsDestroyed() || !c->Enabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(c.get())) call(*h);
  }
}

Vec2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

// Takes effect only if called before Update in the same frame. It mutes new presses, not the
// release of a held one.
void FocusNavigator::IgnoreKeysThisFrame() { World::Current().GetSubsystem<IgnoredKeys>().frame = Time::FrameCount(); }

void FocusNavigator::AddTarget(Component& target) {
  // The casts are made once here, so that Collect needs none.
  target.GetWorld().GetSubsystem<FocusTargets>().items.push_back(
      {&target, dynamic_cast<const Button*>(&target), dynamic_cast<const Slider*>(&target)});
}

void FocusNavigator::RemoveTarget(Component& target) {
  if (auto* targets = target.GetWorld().FindSubsystem<FocusTargets>()) {
    std::erase_if(targets->items, [&](const FocusTargets::Item& i) { return i.component == &target; });
  }
}

void FocusNavigator::OnCreate() { candidates_.reserve(32); }

void FocusNavigator::OnDestroy() {
  // The ring is a child of the focused element, not of this object, so it is destroyed separately.
  if (SceneObject* ring = ring_.Get()) GetWorld().Destroy(*ring);
}

bool FocusNavigator::RingShown() const {
  const SceneObject* ring = ring_.Get();
  return ring && ring->ActiveInHierarchy();
}

bool FocusNavigator::Reachable(SceneObject& object, Rect& rect) const {
  const RectTransform* r = object.GetComponent<RectTransform>();
  if (!r || !object.ActiveInHierarchy()) return false;
  // Under a group that lets the pointer through nothing of it can be hit: no ray is needed.
  if (!GroupsBlockRaycasts(object)) return false;
  rect = r->ScreenRect();
  if (rect.width <= 0.0f || rect.height <= 0.0f) return false;
  // Only the centre is tested: an element covered there is unreachable even if its edges show.
  return IsUnder(GetWorld().GetSubsystem<UiSystem>().Raycast(Centre(rect)), object);
}

// Every element that takes the focus now, in creation order: for Escape the
// cancel ones, for any other key the navigable ones (the only ones it uses).
void FocusNavigator::Collect(bool cancelKey) {
  candidates_.clear();
  scratch_.clear();
  for (const auto& [c, button, slider] : GetWorld().GetSubsystem<FocusTargets>().items) {
    SceneObject& o = c->Object();
    if (c->IsDestroyed() || !c->Enabled() || o.IsDestroyed() || !o.ActiveInHierarchy()) continue;
    if ((button && !button->IsInteractable()) || (slider && !slider->IsInteractable())) continue;
    scratch_.push_back(&o);
  }
  // Besides giving Tab its order, sorting puts repeats side by side for `unique`: an object with
  // two registered components is listed once.
  std::sort(scratch_.begin(), scratch_.end(),
            [](const SceneObject* a, const SceneObject* b) { return a->CreationIndex() < b->CreationIndex(); });
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
  for (SceneObject* o : scratch_) {
    // Without an enabled Focusable an element is navigable and does not answer the cancel key.
    Candidate c{o, {}, true, false};
    if (const Focusable* f = o->GetComponent<Focusable>(); f && f->Enabled()) {
      c.navigable = f->navigable;
      c.cancel = f->cancel;
    }
    // Reachable comes last, so a ray is cast only for elements this key could use.
    if ((cancelKey ? c.cancel : c.navigable) && Reachable(*o, c.rect)) candidates_.push_back(c);
  }
}

// An index into the list as last collected; -1 if there is no focus, or its element was not
// collected or is not navigable.
int FocusNavigator::FocusedIndex() const {
  const SceneObject* f = focused_.Get();
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    if (candidates_[i].object == f && candidates_[i].navigable) return static_cast<int>(i);
  }
  return -1;
}

void FocusNavigator::SetFocus(SceneObject* target) {
  focused_ = target;
  ringVisible_ = target != nullptr;
  PlaceRing();
}

// The nearest element whose centre lies that way. One in the same row (or
// column) comes first: its rectangle spans some of the focused one's across
// the move. Among the rest a sideways step counts half as much again.
void FocusNavigator::Move(Vec2 direction) {
  const int from = FocusedIndex();
  // Without a focus, a direction key only selects the first navigable element.
  if (from < 0) return Step(0);
  const Rect& here = candidates_[static_cast<std::size_t>(from)].rect;
  const Vec2 origin = Centre(here);
  const Vec2 side(-direction.y, direction.x);
  const bool horizontal = direction.x != 0.0f;
  auto inLine = [&](const Rect& r) {
    return horizontal ? r.y < here.y + here.height && here.y < r.y + r.height
                      : r.x < here.x + here.width && here.x < r.x + r.width;
  };
  int best = -1;
  float bestScore = 0.0f;
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    if (static_cast<int>(i) == from || !candidates_[i].navigable) continue;
    const Vec2 offset = Centre(candidates_[i].rect) - origin;
    const float along = glm::dot(offset, direction);
    // Drops centres that are behind, level or at most one unit ahead.
    if (along <= 1.0f) continue;
    const float across = 1.5f * glm::dot(offset, side);
    // Moving right, an element in the row at offset (300, 0) scores 90000. One at (100, 100)
    // outside the row scores 32500 plus the penalty, so it loses although it is nearer.
    const float score = along * along + across * across + (inLine(candidates_[i].rect) ? 0.0f : 1e12f);
    if (best < 0 || score < bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  if (best >= 0) SetFocus(candidates_[static_cast<std::size_t>(best)].object);
}

// The next navigable element in creation order (by 0: the focused one, or the first).
void FocusNavigator::Step(int by) {
  const int count = static_cast<int>(candidates_.size());
  if (count == 0) return;
  int at = FocusedIndex();
  if (at < 0) {
    // Starts one step short of the wanted end: with four elements, forwards goes from 3 to 0 and
    // backwards from 0 to 3.
    at = by < 0 ? 0 : count - 1;
    if (by == 0) by = 1;
  }
  for (int n = 0; n < count; ++n) {
    // `%` keeps the sign in C++: from 0 by -1 with a count of 4 gives -1, and adding the count
    // makes it 3.
    at = ((at + by) % count + count) % count;
    if (candidates_[static_cast<std::size_t>(at)].navigable)
      return SetFocus(candidates_[static_cast<std::size_t>(at)].object);
    if (by == 0) by = 1;
  }
}

void FocusNavigator::Cancel() {
  // Searched from the back, so the cancel element created last wins, and only that one is told.
  for (auto it = candidates_.rbegin(); it != candidates_.rend(); ++it) {
    if (!it->cancel) continue;
    PointerEventData data;
    data.position = Centre(it->rect);
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.pointerPress = it->object;
    SceneObject& target = *it->object;
    // Down, up and click are sent in one go, so nothing stays held after a cancel.
    SendTo<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    SendTo<PointerUpHandler>(target, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    SendTo<PointerClickHandler>(target, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    return;
  }
}

void FocusNavigator::PressFocused(bool down) {
  // The release goes to the object that took the press, even if the focus has moved on since.
  SceneObject* target = down ? focused_.Get() : held_.Get();
  if (!target) return;
  Rect rect{};
  if (const RectTransform* r = target->GetComponent<RectTransform>()) rect = r->ScreenRect();
  PointerEventData data;
  data.pointerId = -1;  // not a pointer: the keyboard or a gamepad
  data.position = Centre(rect);
  data.pressPosition = data.position;
  data.eligibleForClick = true;
  data.pointerPress = target;
  if (down) {
    held_ = target;
    SendTo<PointerDownHandler>(*target, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    return;
  }
  // Cleared before the handlers run, so the press is already over for whatever they call.
  held_ = nullptr;
  SendTo<PointerUpHandler>(*target, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
  SendTo<PointerClickHandler>(*target, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
}

bool FocusNavigator::AdjustSlider(float sign) {
  SceneObject* f = focused_.Get();
  Slider* slider = f ? f->GetComponent<Slider>() : nullptr;
  if (!slider || !slider->IsInteractable()) return false;
  // `sliderStep` is a share of the range: 0.1 on a slider from 0 to 50 moves it by 5.
  slider->SetValue(slider->Value() + sign * sliderStep * (slider->maxValue - slider->minValue));
  // True even if the value did not change, so left and right never move the focus off an
  // interactable slider.
  return true;
}

void FocusNavigator::PlaceRing() {
  SceneObject* target = focused_.Get();
  SceneObject* ring = ring_.Get();
  if (!target || !ringVisible_) {
    if (ring) ring->SetActive(false);
    return;
  }
  // Made on first use, or again if the old ring is gone; otherwise one ring moves from element to
  // element.
  if (!ring) {
    ring = &GetWorld().CreateObject("FocusRing", &target->transform);
    auto& rect = ring->AddComponent<RectTransform>();
    rect.Stretch();
    auto& image = ring->AddComponent<Image>();
    // The ring lies over its element and must not take the pointer's hits.
    image.raycastTarget = false;
    ring_ = ring;
  }
  if (ring->transform.Parent() != &target->transform) ring->transform.SetParent(&target->transform, false);
  ring->transform.SetAsLastSibling();
  // Twice the padding, once for each side: 4 gives a `sizeDelta` of 8.
  if (auto* rect = ring->GetComponent<RectTransform>()) rect->sizeDelta = Vec2(2.0f * ringPadding);
  if (auto* image = ring->GetComponent<Image>()) {
    image->sprite = ringSprite;
    image->color = ringColor;
  }
  ring->SetActive(true);
}

void FocusNavigator::Update() {
  InputSystem& in = Input::System();
  // A key held through a focus change still lets go of what it pressed.
  const bool submitHeld = in.IsKeyDown(Key::Enter) || in.IsKeyDown(Key::Space) ||
                          std::any_of(in.Gamepads().begin(), in.Gamepads().end(),
                                      [](const GamepadInfo& p) { return p.Held(GamepadButton::South); });
  // Comes before the ignored-frame test, or a key let go in such a frame would leave the element
  // held. With Enter and Space both down, the release waits for the last of them.
  if (held_ && !submitHeld) PressFocused(false);
  if (GetWorld().GetSubsystem<IgnoredKeys>().frame == Time::FrameCount()) return;

  auto pressed = [&](Key key, GamepadButton button) {
    return in.WasKeyPressed(key) || in.WasGamepadButtonPressed(button);
  };
  const bool up = pressed(Key::Up, GamepadButton::DpadUp), down = pressed(Key::Down, GamepadButton::DpadDown);
  const bool left = pressed(Key::Left, GamepadButton::DpadLeft), right = pressed(Key::Right, GamepadButton::DpadRight);
  const bool tab = in.WasKeyPressed(Key::Tab);
  const bool submit =
      in.WasKeyPressed(Key::Enter) || in.WasKeyPressed(Key::Space) || in.WasGamepadButtonPressed(GamepadButton::South);
  const bool cancel = pressed(Key::Escape, GamepadButton::Start);
  const bool any = up || down || left || right || tab || submit || cancel;

  // The focus goes when its element can no longer be pressed (hidden, covered, gone).
  if (SceneObject* f = focused_.Get()) {
    Rect rect;
    // Checked every frame, not only on a key press. `held_` is kept, so a press under way still
    // gets its release.
    if (!Reachable(*f, rect)) SetFocus(nullptr);
  } else if (ring_ && ring_->ActiveSelf()) {
    // The focused object no longer exists but its ring is still on; without a target PlaceRing
    // only hides it.
    PlaceRing();
  }
  if (!any) return;
  Collect(cancel);
  if (cancel) return Cancel();
  if (tab) return Step(in.IsKeyDown(Key::LeftShift) || in.IsKeyDown(Key::RightShift) ? -1 : 1);
  if (submit) {
    // The first submit without a focus only selects an element; it takes another to press it.
    if (FocusedIndex() < 0) return Step(0);
    // A second submit key during a hold does not press again.
    if (!held_) {
      // -1 stands for the keyboard, which wins if both submit in the same frame; otherwise the
      // last connected pad holding the button is noted.
      pressingPad_ = -1;
      for (const GamepadInfo& pad : in.Gamepads()) {
        if (pad.connected && pad.Held(GamepadButton::South)) pressingPad_ = pad.deviceId;
      }
      if (in.WasKeyPressed(Key::Enter) || in.WasKeyPressed(Key::Space)) pressingPad_ = -1;
      PressFocused(true);
    }
    ringVisible_ = true;
    return PlaceRing();
  }
  if ((left || right) && AdjustSlider(right ? 1.0f : -1.0f)) return;
  // Up is positive y here. Of several directions pressed at once only the first in this order
  // counts.
  Move(up ? Vec2(0, 1) : down ? Vec2(0, -1) : left ? Vec2(-1, 0) : Vec2(1, 0));
}

}  // namespace engine
