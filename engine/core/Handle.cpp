/*
 * Hands out slots and takes them back: removed slots form a linked list through nextFree, ended by
 * 0 since slot 0 is never given out, and Add reuses them before the table grows.
 */
#include "engine/core/Handle.h"

namespace engine {

void HandleTable::Add(Handled& target) {
  std::uint32_t index = freeHead_;
  if (index != 0) {
    freeHead_ = slots_[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.target = &target;
  s.nextFree = 0;
  target.handle_ = {index, s.generation};
}

void HandleTable::Remove(Handled& target) {
  const Handle h = target.handle_;
  if (!h || Resolve(h) != &target) return;
  Slot& s = slots_[h.index];
  s.target = nullptr;
  // Handles kept from before stop resolving now, even once Add reuses the slot.
  ++s.generation;
  s.nextFree = freeHead_;
  freeHead_ = h.index;
  target.handle_ = {};
}

}  // namespace engine
