#pragma once
// Keeps every running routine of a world and resumes each when its wait ends.
// Component routines and the world's async frame loops live here alike; a loop
// is simply a routine without an owner.
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler() { slots_.push_back({}); }
  ~RoutineScheduler() { Clear(); }
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Registers the routine and runs its first step. The id is already stale if
  // the routine ended within that step.
  RoutineId Start(Routine routine, Component* owner);
  // A suspended routine's frame is freed at once; the running one ends at its next wait.
  void Stop(RoutineId id);
  void StopOwnedBy(Component& owner);
  void StopIfOwnedBy(RoutineId id, const Component& owner);
  bool IsRunning(RoutineId id) const;

  // Resumes the routines (owned or the world's loops) whose wait has ended.
  void ResumeDue(bool owned, std::uint64_t frame, double gameTime, double realTime);
  void ResumeEndOfFrame(std::uint64_t frame);
  void Clear();
  std::size_t Count() const { return live_; }

 private:
  struct Slot {
    detail::RoutineHandle handle;
    Component* owner = nullptr;
    std::uint32_t generation = 0;
    std::uint32_t nextFree = 0;
    bool used = false;
    bool running = false;
    bool stopRequested = false;
  };
  void Resume(std::uint32_t index);
  void Finish(std::uint32_t index);
  // Ends the slot's routine and returns its frame, for the caller to destroy.
  // The slot is reused only after Compact has taken it out of order_: a routine
  // started later in the same pass must not appear twice in the walk.
  detail::RoutineHandle ReleaseSlot(std::uint32_t index);
  void Compact();

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> order_;  // live slots in the order they started
  std::vector<RoutineId> waking_;     // scratch for waiters of a finished routine
  std::vector<std::uint32_t> released_;  // ended slots still in order_, free after Compact
  std::uint32_t freeHead_ = 0;
  std::size_t live_ = 0;
  int passDepth_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
