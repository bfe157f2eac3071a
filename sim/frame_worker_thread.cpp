// The frame worker on a thread of its own (the desktop builds).
//
// A hand-over is a round trip, and waking a sleeping thread costs far more than the tasks it
// runs: a load that fails and is asked again is due every frame or every few. So the worker,
// between frames, spins while a hand-over looks near (handover_near()), and the frame start spins
// for the worker's answer; each sleeps on its condition variable only after that, and a signal to
// a condition variable nobody waits on makes no system call. A spin that runs out of time means
// the other side is not running (it was preempted, or its frame is long): that side then sleeps
// at once for its next hand-overs, twice as many after each such miss, until a spin succeeds
// again. The spins' bound is a steady-clock time, which chooses how a side waits, never the frame
// a task runs in.
#include <algorithm>
#include <chrono>

#include "sim/frame_worker.h"

namespace bv {

namespace {

constexpr auto spin_budget = std::chrono::microseconds{100};
constexpr std::uint32_t most_skipped_spins = 4096;
// How many frames ahead a due task keeps the worker spinning, at the pace of the frames so far.
constexpr double near_frames = 8.0;

enum class SpinEnd { done, not_worth_it, out_of_time };

// Spins until done() holds, while worth_it() does and the budget lasts.
template <class Done, class WorthIt>
SpinEnd spin_until(Done done, WorthIt worth_it) {
  const auto give_up = std::chrono::steady_clock::now() + spin_budget;
  while (true) {
    for (int i = 0; i < 64; ++i) {
      if (done()) return SpinEnd::done;
      if (!worth_it()) return SpinEnd::not_worth_it;
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      return done() ? SpinEnd::done : SpinEnd::out_of_time;
    }
  }
}

}  // namespace

template <class Done, class WorthIt>
bool FrameWorker::SpinBackoff::spin_until(Done done, WorthIt worth_it) {
  if (skip > 0) {
    --skip;
    return done();
  }
  switch (bv::spin_until(done, worth_it)) {
    case SpinEnd::done:
      next_skip = 1;
      return true;
    case SpinEnd::not_worth_it:
      return false;
    case SpinEnd::out_of_time:
      break;
  }
  skip = next_skip;
  next_skip = std::min(next_skip * 2, most_skipped_spins);
  return done();
}

FrameWorker::FrameWorker() : m_thread{[this] { run(); }} {}

FrameWorker::~FrameWorker() {
  stop();
}

void FrameWorker::advance_to(double frame_time) {
  const std::optional<std::uint64_t> frame = begin_frame(frame_time);
  if (!frame) return;

  {
    std::scoped_lock lock{m_mutex};
    if (m_stopping) return;
    ++m_handovers;
    m_handed_frame.store(*frame);
  }
  m_frame_started.notify_one();
  if (m_driver_spin.spin_until([&] { return m_finished_frame.load() == *frame; },
                               [] { return true; })) {
    return;
  }
  std::unique_lock lock{m_mutex};
  m_frame_finished.wait(lock, [&] { return m_stopping || m_finished_frame.load() == *frame; });
}

void FrameWorker::stop() {
  {
    std::scoped_lock lock{m_mutex};
    m_stopping = true;
    m_earliest_due.store(never);
  }
  m_frame_started.notify_all();
  m_frame_finished.notify_all();
  if (m_thread.joinable()) {
    m_thread.join();
  }
}

void FrameWorker::run() {
  while (std::optional<Task> task = next_task()) {
    (*task)();
  }
}

// Near: the frame just finished is still running (its queue may ask for a load due next frame), or
// the earliest due time comes within near_frames at the pace the frames have kept since.
bool FrameWorker::handover_near(std::uint64_t finished_frame, double finished_time) const {
  const std::uint64_t frame = m_frame.load();
  if (frame == finished_frame) return true;
  const double time = m_frame_time.load();
  const double pace = (time - finished_time) / static_cast<double>(frame - finished_frame);
  return m_earliest_due.load() <= time + near_frames * pace;
}

std::optional<FrameWorker::Task> FrameWorker::next_task() {
  while (true) {
    const std::uint64_t finished = m_finished_frame.load();
    m_worker_spin.spin_until([&] { return m_handed_frame.load() > finished; },
                             [&] { return handover_near(finished, m_finished_time); });
    std::unique_lock lock{m_mutex};
    m_frame_started.wait(
        lock, [&] { return m_stopping || m_finished_frame.load() < m_handed_frame.load(); });
    if (m_stopping) {
      return std::nullopt;
    }
    if (std::optional<Task> task = take_due_task_locked()) {
      return task;
    }
    m_finished_time = m_frame_time.load();
    m_finished_frame.store(m_handed_frame.load());
    lock.unlock();
    m_frame_finished.notify_one();
  }
}

}  // namespace bv
