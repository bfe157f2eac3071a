#pragma once
// Timed routines: C++20 coroutines owned by the component that started them.
//
// Contract: a routine runs its first step at once when it is started, then one step each time its
// wait is over, on the main loop. `co_await wait_seconds(S)` begun at frame time T resumes in the
// first frame whose time is at least T + S; `next_frame()` in the next frame; `end_of_frame()`
// after this frame's drawing. A routine ends when it returns, when it is stopped, or when its
// component is destroyed; an ended routine never resumes. The awaitables work in a Routine only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace bv {

enum class WaitKind : std::uint8_t { none, seconds, next_frame, end_of_frame };

struct WaitRequest {
  WaitKind kind = WaitKind::none;
  float seconds = 0.0f;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest request;
    std::exception_ptr error;  // an unset reference met in a step; the scheduler reports it

    Routine get_return_object() {
      return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  explicit operator bool() const { return static_cast<bool>(m_handle); }
  Handle handle() const { return m_handle; }
  // Hands the coroutine frame to the scheduler, which destroys it when the routine ends.
  Handle release() { return std::exchange(m_handle, {}); }

 private:
  explicit Routine(Handle handle) : m_handle(handle) {}
  void reset() {
    if (m_handle) m_handle.destroy();
    m_handle = {};
  }

  Handle m_handle;
};

// Awaitables: each records what the routine waits for; the scheduler reads it after the step.
struct Wait {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const noexcept {
    routine.promise().request = request;
  }
  void await_resume() const noexcept {}
};

inline Wait wait_seconds(float seconds) {
  return Wait{{WaitKind::seconds, seconds}};
}
inline Wait next_frame() {
  return Wait{{WaitKind::next_frame, 0.0f}};
}
inline Wait end_of_frame() {
  return Wait{{WaitKind::end_of_frame, 0.0f}};
}

}  // namespace bv
