#pragma once
// Events, event lists and callbacks.
//
// Raising calls the listeners joined at the moment of the raise, in the order
// they joined; joins and leaves made during a raise count from the next raise
// (a listener that leaves inside the raise is still called by that raise, as
// with a snapshot of the list). Storage is reused: raising never allocates.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint32_t;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId Join(Listener fn) {
    const ListenerId id = ++lastId_;
    listeners_.push_back(std::make_unique<Entry>(Entry{id, 0, std::move(fn)}));
    return id;
  }
  // Leaving an id that is not joined does nothing.
  void Leave(ListenerId id) {
    for (auto& l : listeners_) {
      if (l->id == id && l->leftAt == 0) l->leftAt = raiseSerial_ + 1;  // gone for raises begun from now on
    }
    Compact();
  }
  void Raise(Args... args) {
    const std::size_t count = listeners_.size();
    const std::uint64_t serial = ++raiseSerial_;
    ++raising_;
    for (std::size_t i = 0; i < count; ++i) {
      Entry& e = *listeners_[i];  // entries are boxed: a join during the call cannot move this one
      if (e.leftAt != 0 && e.leftAt <= serial) continue;
      if (e.fn) e.fn(args...);
    }
    --raising_;
    Compact();
  }
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (const auto& l : listeners_) n += l->leftAt == 0;
    return n;
  }
  bool HasListeners() const { return ListenerCount() > 0; }
  void Clear() {
    for (auto& l : listeners_) {
      if (l->leftAt == 0) l->leftAt = raiseSerial_ + 1;
    }
    Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    std::uint64_t leftAt;  // 0 while joined, else the first raise serial that skips it
    Listener fn;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(listeners_, [](const std::unique_ptr<Entry>& e) { return e->leftAt != 0; });
  }

  std::vector<std::unique_ptr<Entry>> listeners_;
  ListenerId lastId_ = 0;
  std::uint64_t raiseSerial_ = 0;
  int raising_ = 0;
};

// A list of parameterless callbacks, partly authored and partly added by code.
using EventList = Event<>;

// A single function object that may be absent; invoking an absent one does nothing.
template <class... Args>
class Callback {
 public:
  Callback() = default;
  template <class F>
  requires std::is_invocable_v<F, Args...> Callback(F&& f) : fn_(std::forward<F>(f)) {}  // NOLINT: implicit on purpose
  Callback(std::nullptr_t) {}                                                            // NOLINT

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Args... args) const {
    if (fn_) fn_(args...);
  }

 private:
  std::function<void(Args...)> fn_;
};

}  // namespace engine
