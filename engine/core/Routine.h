#pragma once
// Frame routines: C++20 coroutines that run across frames.
//
//   Routine Blink(Image& img) {
//     for (int i = 0; i < 3; ++i) { img.SetAlpha(0); co_await WaitSeconds(0.1); img.SetAlpha(1); co_await NextFrame();
//     }
//   }
//   StartRoutine(Blink(img));   // the first step runs inside this call
//
// A routine is created suspended and does nothing until a component (or the
// world, for an async frame loop) starts it. Waits: the next frame, the end of
// the frame, seconds of game time, seconds of real time, or another routine.
// A wait never ends in the frame it began in, except a wait for the end of the
// frame begun before the frame's end stage.
//
// Awaitables have user-declared constructors on purpose: g++ 12 double-destroys
// aggregate temporaries in co_await expressions.
#include <cstddef>
#include <cstdint>
#include <utility>
#include "engine/core/Compat.h"

namespace engine {

struct RoutineId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const RoutineId&) const = default;
  explicit operator bool() const { return index != 0; }
};

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Routine };

class Routine;

namespace detail {
struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

struct RoutinePromise {
  Routine get_return_object() noexcept;
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;
  // Frames come from a per-size free list, so steady play allocates nothing.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  WaitKind wait = WaitKind::None;
  std::uint64_t frame = 0;  // frame the wait began in; for EndOfFrame, the frame to resume in
  double until = 0.0;       // game or real time at which a timed wait ends
  RoutineId awaited;        // for WaitKind::Routine
};
}  // namespace detail

// A started-or-not routine. Move-only; destroying one that was never started frees it.
class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  friend struct detail::RoutinePromise;
  friend class RoutineScheduler;
  explicit Routine(detail::RoutineHandle h) : handle_(h) {}
  detail::RoutineHandle Release() { return std::exchange(handle_, {}); }
  detail::RoutineHandle handle_;
};

struct NextFrame {
  NextFrame() noexcept {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineHandle h) const noexcept;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  EndOfFrame() noexcept {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineHandle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits for seconds of game time (scaled; stands still while the time scale is 0).
struct WaitSeconds {
  explicit WaitSeconds(double s) noexcept : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineHandle h) const noexcept;
  void await_resume() const noexcept {}
  double seconds;
};

// Waits for seconds of real time (unscaled).
struct WaitRealSeconds {
  explicit WaitRealSeconds(double s) noexcept : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineHandle h) const noexcept;
  void await_resume() const noexcept {}
  double seconds;
};

// Waits until another routine has ended (at once if it already has).
struct WaitRoutine {
  explicit WaitRoutine(RoutineId r) noexcept : id(r) {}
  bool await_ready() const noexcept;
  void await_suspend(detail::RoutineHandle h) const noexcept;
  void await_resume() const noexcept {}
  RoutineId id;
};
inline WaitRoutine operator co_await(RoutineId id) noexcept { return WaitRoutine(id); }

}  // namespace engine
