#include "game/menus/UIKeyBindings.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"

using namespace engine;

namespace {

const InputBinding* BindingOf(const UIKeyBindings::Slot& slot) {
  const InputAction* action = Input::System().FindAction(slot.action);
  if (!action || slot.binding >= action->Bindings().size() || slot.direction < 0 || slot.direction > 3) return nullptr;
  const InputBinding& b = action->Bindings()[slot.binding];
  return b.kind == BindingKind::Keys ? &b : nullptr;
}

// "Up Arrow" reads "Up" on a key's small button; the column says which way it goes.
std::string ShortName(Key key) {
  std::string name(KeyName(key));
  if (const auto at = name.find(" Arrow"); at != std::string::npos) name.erase(at);
  return name;
}

}  // namespace

void UIKeyBindings::OnCreate() {
  Input::System().LoadKeyBindings(GetWorld().preferences);
  clicks.resize(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    clicks[i].Bind(slots[i].button.Get(), [this, i] { StartRebind(static_cast<int>(i)); });
  }
  Refresh();
}

void UIKeyBindings::OnDestroy() {
  for (auto& c : clicks) c.Unbind();
  // A rebinding still waiting must not call into a panel that is gone.
  if (IsWaiting()) Input::System().ListenForNextKey({});
}

Key UIKeyBindings::KeyOf(const Slot& slot) const {
  const InputBinding* b = BindingOf(slot);
  return b ? b->keys[static_cast<std::size_t>(slot.direction)] : Key::Unknown;
}

void UIKeyBindings::Refresh() {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    TextLabel* label = slots[i].label.Get();
    if (!label) continue;
    if (static_cast<int>(i) == waiting) {
      label->SetText(waitingText);
      continue;
    }
    const Key key = KeyOf(slots[i]);
    label->SetText(key == Key::Unknown ? std::string("-") : ShortName(key));
  }
  for (const PadLine& line : padLines) {
    TextLabel* label = line.label.Get();
    const InputAction* action = Input::System().FindAction(line.action);
    if (!label || !action) continue;
    std::string text;
    for (const InputBinding& b : action->Bindings()) {
      if (!b.ReadsGamepad()) continue;
      if (!text.empty()) text += ", ";
      text += b.DisplayName();
    }
    label->SetText(text.empty() ? std::string("-") : text);
  }
}

void UIKeyBindings::StartRebind(int slot) {
  if (!BindingOf(slots[static_cast<std::size_t>(slot)])) return;
  waiting = slot;
  Refresh();
  Input::System().ListenForNextKey([self = Ref<UIKeyBindings>(this)](Key key) {
    if (UIKeyBindings* panel = self.Get()) panel->TakeKey(key);
  });
}

void UIKeyBindings::TakeKey(Key key) {
  // The key was for this panel, not for the menus' navigation.
  FocusNavigator::IgnoreKeysThisFrame();
  const int slot = waiting;
  waiting = -1;
  if (slot < 0 || key == Key::Escape) return Refresh();
  const Slot& target = slots[static_cast<std::size_t>(slot)];
  const Key old = KeyOf(target);
  if (old == Key::Unknown) return Refresh();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (static_cast<int>(i) != slot && KeyOf(slots[i]) == key) SetKey(slots[i], old);
  }
  SetKey(target, key);
  Input::System().SaveKeyBindings(GetWorld().preferences);
  onRebound();
  Log::Info("Rebound " + target.action + " to " + std::string(KeyName(key)));
  Refresh();
}

void UIKeyBindings::SetKey(const Slot& slot, Key key) {
  const InputBinding* b = BindingOf(slot);
  if (!b) return;
  std::array<Key, 4> keys = b->keys;
  keys[static_cast<std::size_t>(slot.direction)] = key;
  Input::System()
      .FindAction(slot.action)
      ->SetBinding(slot.binding, InputBinding::Composite(keys[0], keys[1], keys[2], keys[3]));
}
