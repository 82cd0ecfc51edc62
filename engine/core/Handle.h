#pragma once
// Generational handles: how anything that can die is referred to across frames.
//
// Every scene object and component owns a slot in its world's handle table. A
// `Ref<T>` keeps the slot's index and generation; once the target is freed (at
// the end of the frame it was destroyed in) the slot's generation moves on and
// every Ref to it reads as empty.
#include <cassert>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct Handle {
  std::uint32_t index = 0;  // 0 is the null handle
  std::uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
  explicit operator bool() const { return index != 0; }
};

// Base of everything a Ref can point at.
class Handled {
 public:
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;
  Handle GetHandle() const { return handle_; }

 protected:
  Handled() = default;
  ~Handled() = default;

 private:
  friend class HandleTable;
  Handle handle_;
};

class HandleTable {
 public:
  HandleTable() { slots_.push_back({}); }  // slot 0 stays null
  void Add(Handled& target);
  void Remove(Handled& target);
  Handled* Resolve(Handle h) const {
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    Handled* target = nullptr;
    std::uint32_t generation = 0;
    std::uint32_t nextFree = 0;
  };
  std::vector<Slot> slots_;
  std::uint32_t freeHead_ = 0;
};

namespace detail {
// The handle table of the current world, kept by World alongside World::Current():
// read inline, so that a Ref costs a few loads and no call.
inline const HandleTable* currentHandles = nullptr;
inline Handled* ResolveInCurrentWorld(Handle h) { return currentHandles ? currentHandles->Resolve(h) : nullptr; }
}  // namespace detail

// A weak reference to a scene object or a component of the current world.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                                // NOLINT
  Ref(T* target) : handle_(target ? target->GetHandle() : Handle{}) {}  // NOLINT
  Ref(T& target) : handle_(target.GetHandle()) {}                       // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  // The target, or nullptr once it has been freed.
  T* Get() const { return static_cast<T*>(detail::ResolveInCurrentWorld(handle_)); }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferenced an empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  Handle GetHandle() const { return handle_; }
  void Reset() { handle_ = {}; }

 private:
  Handle handle_;
};

}  // namespace engine
