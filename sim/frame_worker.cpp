// The frame worker's pending tasks, the same with a worker thread or without one.
#include "sim/frame_worker.h"

#include <algorithm>

namespace bv {

void FrameWorker::schedule(double delay_seconds, Task task) {
  std::scoped_lock lock{m_mutex};
  // first_frame keeps a zero delay (or one too small to move a large frame time) out of the
  // frame that is running now. It is read before the time, which a frame start stores first: a
  // frame starting meanwhile gives a new time with the old frame (due in the new frame, no
  // sooner), never an old time with the new frame, which would sort before tasks due now and
  // hold them back a frame.
  const std::uint64_t first_frame = m_frame.load() + 1;
  const double due_time = m_frame_time.load() + std::max(delay_seconds, 0.0);
  m_pending.emplace(DueKey{due_time, m_next_arrival++}, Pending{first_frame, std::move(task)});
  publish_earliest_due_locked();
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
