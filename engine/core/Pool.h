#pragma once
// A generic pool of reusable objects with hooks: create (when none is free),
// on get, on release and on destroy (a release past the limit of free objects
// kept, or Clear). The initial capacity only reserves room.
//
// With the double-release check on, releasing an object that is already free
// is refused with an error line instead of corrupting the pool.
//
// An object taken out that will never come back (destroyed by someone else)
// is given up with Forget, so the counts stay true.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class T>
class Pool {
 public:
  struct Hooks {
    std::function<T()> create;
    std::function<void(T&)> onGet;
    std::function<void(T&)> onRelease;
    std::function<void(T&)> onDestroy;
  };

  explicit Pool(Hooks hooks, bool collectionCheck = true, int defaultCapacity = 10, int maxSize = 10000)
      : hooks_(std::move(hooks)), collectionCheck_(collectionCheck), maxSize_(maxSize > 0 ? maxSize : 1) {
    free_.reserve(static_cast<std::size_t>(std::max(defaultCapacity, 0)));
  }
  ~Pool() { Clear(); }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  T Get() {
    T item{};
    if (free_.empty()) {
      if (hooks_.create) item = hooks_.create();
      ++countAll_;
    } else {
      item = std::move(free_.back());
      free_.pop_back();
    }
    if (hooks_.onGet) hooks_.onGet(item);
    return item;
  }

  void Release(T item) {
    if (collectionCheck_ && std::find(free_.begin(), free_.end(), item) != free_.end()) {
      Log::Error("An object was released to its pool twice; the second release is ignored");
      return;
    }
    if (hooks_.onRelease) hooks_.onRelease(item);
    if (static_cast<int>(free_.size()) < maxSize_) {
      free_.push_back(std::move(item));
    } else {
      if (hooks_.onDestroy) hooks_.onDestroy(item);
      --countAll_;
    }
  }

  // Stops counting one object that is out; with none out it does nothing.
  void Forget() {
    if (CountActive() > 0) --countAll_;
  }

  // Destroys every free object.
  void Clear() {
    for (T& item : free_) {
      if (hooks_.onDestroy) hooks_.onDestroy(item);
    }
    countAll_ -= static_cast<int>(free_.size());
    free_.clear();
  }

  int CountInactive() const { return static_cast<int>(free_.size()); }
  int CountAll() const { return countAll_; }
  int CountActive() const { return countAll_ - CountInactive(); }

 private:
  Hooks hooks_;
  bool collectionCheck_;
  int maxSize_;
  int countAll_ = 0;
  std::vector<T> free_;
};

}  // namespace engine
