/*
 * Runs coroutines in steps on behalf of the game loop. Start puts a routine in a slot and runs its
 * first step; each co_await then notes in the promise what it waits for, and ResumeDue,
 * ResumeEndOfFrame or the end of an awaited routine resumes it. Finish destroys the frame and
 * wakes the waiters. An id pairs a slot index with a generation, so it goes stale once its routine
 * ends. Slots and order_ are tidied only in Compact, outside any pass.
 */
#include "engine/core/Routine.h"

#include <array>
#include <exception>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

namespace {

#ifndef LANEHOP_NO_FRAME_POOL
// Free lists of coroutine frames by size class (64-byte steps up to 4 KiB).
// Frames of one routine kind have one size, so after the first hop, pulse or
// countdown of each kind no routine allocates again.
class FramePool {
 public:
  static constexpr std::size_t kStep = 64;
  static constexpr std::size_t kClasses = 64;
  ~FramePool() {
    for (Node* head : heads_) {
      while (head) {
        Node* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
  void* Allocate(std::size_t size) {
    // Rounds up to whole steps: 100 bytes fall in class 2, a block of 128. Sizes above 4032 reach
    // class 64 and go straight to the heap.
    const std::size_t cls = (size + kStep - 1) / kStep;
    if (cls >= kClasses) return ::operator new(size);
    if (Node* n = heads_[cls]) {
      heads_[cls] = n->next;
      return n;
    }
    // Takes the full size of the class, so the block can later serve any frame of that class.
    return ::operator new(cls* kStep);
  }
  void Free(void* p, std::size_t size) noexcept {
    // Must match the sum in Allocate, or a block would land in a list of another size.
    const std::size_t cls = (size + kStep - 1) / kStep;
    if (cls >= kClasses) {
      ::operator delete(p);
      return;
    }
    // The link is written into the free block itself, so the lists need no memory of their own.
    auto* n = static_cast<Node*>(p);
    n->next = heads_[cls];
    heads_[cls] = n;
  }

 private:
  struct Node {
    Node* next;
  };
  std::array<Node*, kClasses> heads_{};
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}
#endif

World& W() { return World::Current(); }

}  // namespace

namespace detail {

Routine RoutinePromise::get_return_object() noexcept { return Routine(RoutineHandle::from_promise(*this)); }

void RoutinePromise::unhandled_exception() noexcept {
  try {
    // Rethrown only to learn its type. Nothing escapes: the coroutine goes on to its final
    // suspend, and Resume then finishes it like any other.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A routine ended by an error: ") + e.what());
  } catch (...) {
    Log::Error("A routine ended by an unknown error");
  }
}

#ifdef LANEHOP_NO_FRAME_POOL
void* RoutinePromise::operator new(std::size_t size) { return ::operator new(size); }
void RoutinePromise::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
void* RoutinePromise::operator new(std::size_t size) { return Pool().Allocate(size); }
void RoutinePromise::operator delete(void* p, std::size_t size) noexcept { Pool().Free(p, size); }
#endif

}  // namespace detail

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // The frame held so far is destroyed first; the exchange empties the source, so one Routine
    // owns each frame.
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void NextFrame::await_suspend(detail::RoutineHandle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  // ResumeDue asks for a later frame than this one: a wait begun in frame 10 ends in frame 11 at
  // the earliest.
  p.frame = W().time.frameCount;
}

void EndOfFrame::await_suspend(detail::RoutineHandle h) const noexcept {
  auto& p = h.promise();
  World& w = W();
  p.wait = WaitKind::EndOfFrame;
  // Begun during frame 10's update, the wait ends at the end of frame 10; begun in the
  // end-of-frame stage itself, it aims at frame 11.
  p.frame = w.time.frameCount + (w.InEndOfFrameStage() ? 1 : 0);
}

void WaitSeconds::await_suspend(detail::RoutineHandle h) const noexcept {
  auto& p = h.promise();
  World& w = W();
  p.wait = WaitKind::GameSeconds;
  // Noted as well as the time, so that a wait of zero seconds still lasts until the next frame.
  p.frame = w.time.frameCount;
  p.until = w.time.gameTime + seconds;
}

void WaitRealSeconds::await_suspend(detail::RoutineHandle h) const noexcept {
  auto& p = h.promise();
  World& w = W();
  p.wait = WaitKind::RealSeconds;
  p.frame = w.time.frameCount;
  p.until = w.time.realTime + seconds;
}

// A routine that has already ended, or an empty id, is not waited for; nothing would wake the
// waiter later.
bool WaitRoutine::await_ready() const noexcept { return !W().Routines().IsRunning(id); }

void WaitRoutine::await_suspend(detail::RoutineHandle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::Routine;
  p.awaited = id;
}

// ---- scheduler ---------------------------------------------------------------

RoutineId RoutineScheduler::Start(Routine routine, Component* owner) {
  detail::RoutineHandle h = routine.Release();
  if (!h) return {};
  // Index 0 means no slot: it ends the free list, and IsRunning refuses it.
  std::uint32_t index = freeHead_;
  if (index != 0) {
    freeHead_ = slots_[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.handle = h;
  s.owner = owner;
  s.used = true;
  s.running = false;
  s.stopRequested = false;
  s.nextFree = 0;
  ++live_;
  if (owner) ++owner->routineCount_;
  order_.push_back(index);
  // Made before the first step, which may end the routine and raise the generation, or grow slots_
  // and leave s dangling. If it did end, the caller gets an id that is already stale.
  const RoutineId id{index, s.generation};
  Resume(index);
  return id;
}

void RoutineScheduler::StopIfOwnedBy(RoutineId id, const Component& owner) {
  if (IsRunning(id) && slots_[id.index].owner == &owner) Stop(id);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  if (id.index == 0 || id.index >= slots_.size()) return false;
  const Slot& s = slots_[id.index];
  return s.used && s.generation == id.generation;
}

void RoutineScheduler::Stop(RoutineId id) {
  if (!IsRunning(id)) return;
  Slot& s = slots_[id.index];
  // A routine stopped from within its own step cannot have its frame destroyed under it; Resume
  // finishes it once it suspends.
  if (s.running) {
    s.stopRequested = true;
  } else {
    Finish(id.index);
  }
}

void RoutineScheduler::StopOwnedBy(Component& owner) {
  if (owner.routineCount_ == 0) return;
  ++passDepth_;  // keep order_ still while walking it
  // Walks by index because stopping a routine can wake others that start new ones, and order_ then
  // grows.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const std::uint32_t index = order_[i];
    const Slot& s = slots_[index];
    if (s.used && s.owner == &owner) Stop({index, s.generation});
  }
  --passDepth_;
  Compact();
}

void RoutineScheduler::Resume(std::uint32_t index) {
  {
    Slot& s = slots_[index];
    s.running = true;
    s.handle.promise().wait = WaitKind::None;
    detail::RoutineHandle h = s.handle;
    h.resume();  // may start routines and so grow slots_: re-read the slot after
  }
  Slot& s = slots_[index];
  s.running = false;
  if (s.handle.done() || s.stopRequested) Finish(index);
}

detail::RoutineHandle RoutineScheduler::ReleaseSlot(std::uint32_t index) {
  Slot& s = slots_[index];
  // Handed back undestroyed, so the slot is already stale when the caller runs the locals'
  // destructors: a Stop on the routine's own id there does nothing.
  const detail::RoutineHandle h = s.handle;
  if (s.owner) --s.owner->routineCount_;
  s.handle = {};
  s.owner = nullptr;
  s.used = false;
  ++s.generation;  // every id of this routine is stale from now on
  // Not free for reuse yet: order_ still lists this index, and a new routine in the slot would be
  // listed twice.
  released_.push_back(index);
  needsCompact_ = true;
  --live_;
  return h;
}

void RoutineScheduler::Finish(std::uint32_t index) {
  // Taken before ReleaseSlot raises the generation, since waiters hold the old id.
  const RoutineId id{index, slots_[index].generation};
  ReleaseSlot(index).destroy();  // runs the locals' destructors

  // Wake the routines that waited on this one, in the order they started.
  const std::size_t mark = waking_.size();
  for (std::uint32_t other : order_) {
    const Slot& o = slots_[other];
    if (o.used && !o.running && o.handle.promise().wait == WaitKind::Routine && o.handle.promise().awaited == id) {
      waking_.push_back({other, o.generation});
    }
  }
  // waking_ is shared as a stack by nested calls: a routine woken here may finish too, add its
  // waiters above ours and cut back to its own mark. The entry is copied because that can move the
  // buffer.
  for (std::size_t i = mark; i < waking_.size(); ++i) {
    const RoutineId w = waking_[i];
    // Still waiting on this one? An earlier waiter may have stopped or restarted it.
    if (!IsRunning(w) || slots_[w.index].running) continue;
    const auto& p = slots_[w.index].handle.promise();
    if (p.wait == WaitKind::Routine && p.awaited == id) Resume(w.index);
  }
  waking_.resize(mark);
  Compact();
}

void RoutineScheduler::ResumeDue(bool owned, std::uint64_t frame, double gameTime, double realTime) {
  // Forgives rounding: ten steps of 0.1 add up to just under 1.0, which must not cost a wait of
  // one second an extra frame.
  constexpr double kEps = 1e-9;
  ++passDepth_;
  // Fixed at the start, so routines started during this pass are left for a later one. It stays
  // valid because order_ cannot shrink while passDepth_ is raised.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = order_[i];
    const Slot& s = slots_[index];
    // Each call serves either routines with an owner or those without.
    if (!s.used || s.running || (s.owner != nullptr) != owned) continue;
    if (s.owner && s.owner->IsDestroyed()) continue;  // ends at the flush; no more steps
    const auto& p = s.handle.promise();
    bool due = false;
    switch (p.wait) {
      case WaitKind::NextFrame:
        due = frame > p.frame;
        break;
      case WaitKind::GameSeconds:
        due = frame > p.frame && gameTime + kEps >= p.until;
        break;
      case WaitKind::RealSeconds:
        due = frame > p.frame && realTime + kEps >= p.until;
        break;
      default:
        break;
    }
    if (due) Resume(index);
  }
  --passDepth_;
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame(std::uint64_t frame) {
  ++passDepth_;
  // Routines that begin waiting during this pass target the next frame, so
  // walking the growing list cannot loop forever.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const std::uint32_t index = order_[i];
    const Slot& s = slots_[index];
    if (!s.used || s.running || (s.owner && s.owner->IsDestroyed())) continue;
    const auto& p = s.handle.promise();
    if (p.wait == WaitKind::EndOfFrame && p.frame <= frame) Resume(index);
  }
  --passDepth_;
  Compact();
}

void RoutineScheduler::Compact() {
  // With passes nested, only the outermost one tidies up.
  if (passDepth_ > 0 || !needsCompact_) return;
  // Dead entries must leave order_ before their slots go back on the free list.
  std::erase_if(order_, [this](std::uint32_t index) { return !slots_[index].used; });
  for (std::uint32_t index : released_) {
    slots_[index].nextFree = freeHead_;
    freeHead_ = index;
  }
  released_.clear();
  needsCompact_ = false;
}

void RoutineScheduler::Clear() {
  ++passDepth_;
  for (std::uint32_t index : order_) {
    // Bypasses Finish, so no waiting routine is woken for another step. The raised depth keeps
    // order_ whole if a destructor stops another routine.
    if (slots_[index].used) ReleaseSlot(index).destroy();
  }
  order_.clear();
  --passDepth_;
  Compact();
}

}  // namespace engine
