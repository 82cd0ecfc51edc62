#pragma once
// A listener joined to a process-wide event for the life of a scope: it leaves
// even when an assertion ends the test early, so it never outlives the locals
// it captures.
#include <utility>

#include "engine/core/Event.h"

namespace testing_support {

template <class... Args>
class ScopedJoin {
 public:
  ScopedJoin(engine::Event<Args...>& event, typename engine::Event<Args...>::Listener listener)
      : event_(event), id_(event.Join(std::move(listener))) {}
  ~ScopedJoin() { event_.Leave(id_); }
  ScopedJoin(const ScopedJoin&) = delete;
  ScopedJoin& operator=(const ScopedJoin&) = delete;

 private:
  engine::Event<Args...>& event_;
  engine::ListenerId id_;
};

}  // namespace testing_support
