#pragma once
// A worker thread that runs tasks on the frame clock, never on a wall clock.
//
// Order: a task scheduled with a delay of S seconds while the last frame time is T (0 before any
// frame) runs in the first later frame whose time is at least T + S; a delay of 0 means the next
// frame. A task never runs inside schedule(). The tasks due in one frame run one after another in
// (due time, scheduling order).
// Threads: advance_to() comes from one driving thread and returns once every task due by that time
// has run on the worker. A frame with nothing due makes no system call and takes no lock: it reads
// the earliest due time that schedule() publishes, and wakes the worker only when that has come.
// Both sides of a hand-over spin for a few microseconds before they sleep, so frames that follow
// one another closely hand over without a system call (frame_worker_thread.cpp).
// schedule() may come from any thread, also from a running task. Tasks run with no lock of the
// worker held, so they may schedule more.
// Lifetime: stop() (or the destructor) joins the worker; tasks still pending never run.
// Builds without threads (BEATVOLT_WORKER_THREAD off: the web) run the due tasks on the driving
// thread inside advance_to() instead, with the same order and promises (frame_worker_inline.cpp).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace bv {

class FrameWorker {
 public:
  using Task = std::function<void()>;

  FrameWorker();
  ~FrameWorker();
  FrameWorker(const FrameWorker&) = delete;
  FrameWorker& operator=(const FrameWorker&) = delete;

  void schedule(double delay_seconds, Task task);
  void advance_to(double frame_time);
  void stop();

  // Frames that woke the worker so far; the driving thread's view, for tests and benchmarks.
  std::uint64_t handovers() const { return m_handovers; }

 private:
  using DueKey = std::pair<double, std::uint64_t>;  // due time, arrival
  // One side's spinning before it sleeps, and how many spins it skips after one ran out of time.
  struct SpinBackoff {
    std::uint32_t skip = 0;
    std::uint32_t next_skip = 1;
    template <class Done, class WorthIt>
    bool spin_until(Done done, WorthIt worth_it);
  };
  struct Pending {
    std::uint64_t first_frame = 0;
    Task task;
  };
  static constexpr double never = std::numeric_limits<double>::infinity();

  // The frame start of both builds: publishes the frame's time, counts the frame, and gives its
  // number when a task may be due by then (nothing otherwise). Sequentially consistent on purpose:
  // a schedule() racing this frame start either publishes its due time before the load below, or
  // reads this frame's time and so is due no earlier than the next frame.
  std::optional<std::uint64_t> begin_frame(double frame_time) {
    m_frame_time.store(frame_time);
    const std::uint64_t frame = m_frame.load() + 1;
    m_frame.store(frame);
    if (m_earliest_due.load() > frame_time) return std::nullopt;
    return frame;
  }

  void run();
  std::optional<Task> next_task();
  bool handover_near(std::uint64_t finished_frame, double finished_time) const;
  std::optional<Task> take_due_task_locked();
  void publish_earliest_due_locked();

  // Written by the driving thread on every frame, read by schedule() from any thread.
  std::atomic<double> m_frame_time{0.0};
  std::atomic<std::uint64_t> m_frame{0};
  // The first pending due time, or never; changed under m_mutex, read by the frame start without.
  std::atomic<double> m_earliest_due{never};

  std::mutex m_mutex;
  std::condition_variable m_frame_started;
  std::condition_variable m_frame_finished;
  std::map<DueKey, Pending> m_pending;
  // Written under m_mutex; read without it by the side that spins for the other.
  std::atomic<std::uint64_t> m_handed_frame{0};    // the frame the worker is asked to finish
  std::atomic<std::uint64_t> m_finished_frame{0};  // the last frame it finished
  double m_finished_time = 0.0;                    // the time of m_finished_frame; the worker's own
  SpinBackoff m_driver_spin;                       // the driving thread's own
  SpinBackoff m_worker_spin;                       // the worker's own
  std::uint64_t m_next_arrival = 0;
  std::uint64_t m_handovers = 0;
  bool m_stopping = false;
  std::thread m_thread;  // last: it starts once everything above exists
};

}  // namespace bv
