#include "sim/frame_worker.h"

#include <algorithm>

namespace bv {

FrameWorker::FrameWorker() : m_thread{[this] { run(); }} {}

FrameWorker::~FrameWorker() {
  stop();
}

void FrameWorker::schedule(double delay_seconds, Task task) {
  std::scoped_lock lock{m_mutex};
  const double due_time = m_frame_time.load() + std::max(delay_seconds, 0.0);
  // first_frame keeps a zero delay (or one too small to move a large frame time) out of the
  // frame that is running now.
  const std::uint64_t first_frame = m_frame.load() + 1;
  m_pending.emplace(DueKey{due_time, m_next_arrival++}, Pending{first_frame, std::move(task)});
  publish_earliest_due_locked();
}

void FrameWorker::advance_to(double frame_time) {
  // Sequentially consistent on purpose: a schedule() racing this frame start either publishes
  // its due time before the load below, or reads this frame's time and so is due no earlier than
  // the next frame.
  m_frame_time.store(frame_time);
  const std::uint64_t frame = m_frame.load() + 1;
  m_frame.store(frame);
  if (m_earliest_due.load() > frame_time) return;

  std::unique_lock lock{m_mutex};
  if (m_stopping) return;
  ++m_handovers;
  m_handed_frame = frame;
  m_frame_started.notify_one();
  m_frame_finished.wait(lock, [&] { return m_stopping || m_finished_frame == frame; });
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

std::optional<FrameWorker::Task> FrameWorker::next_task() {
  std::unique_lock lock{m_mutex};
  while (true) {
    m_frame_started.wait(lock, [&] { return m_stopping || m_finished_frame < m_handed_frame; });
    if (m_stopping) {
      return std::nullopt;
    }
    if (std::optional<Task> task = take_due_task_locked()) {
      return task;
    }
    m_finished_frame = m_handed_frame;
    m_frame_finished.notify_one();
  }
}

// Frame times only grow, so when the earliest key is not due nothing is: a task scheduled during
// this frame is due no earlier than this frame's time, and older tasks with that same due time
// sort before it by arrival.
std::optional<FrameWorker::Task> FrameWorker::take_due_task_locked() {
  if (m_pending.empty()) {
    return std::nullopt;
  }
  auto first = m_pending.begin();
  const double frame_time = m_frame_time.load();
  if (first->first.first > frame_time || first->second.first_frame > m_handed_frame) {
    return std::nullopt;
  }
  Task task = std::move(first->second.task);
  m_pending.erase(first);
  publish_earliest_due_locked();
  return task;
}

void FrameWorker::publish_earliest_due_locked() {
  const double earliest = m_stopping || m_pending.empty() ? never : m_pending.begin()->first.first;
  m_earliest_due.store(earliest);
}

}  // namespace bv
