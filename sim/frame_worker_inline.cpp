// The frame worker without a thread (the web build, whose page has one thread): the tasks due by
// a frame time run on the driving thread inside advance_to(), in the same order, still never
// inside schedule() and with no lock held, so everything the frame's listeners promise holds.
#include "sim/frame_worker.h"

namespace bv {

FrameWorker::FrameWorker() = default;

FrameWorker::~FrameWorker() {
  stop();
}

void FrameWorker::advance_to(double frame_time) {
  const std::optional<std::uint64_t> frame = begin_frame(frame_time);
  if (!frame) return;

  ++m_handovers;
  m_handed_frame.store(*frame);
  while (true) {
    std::optional<Task> task;
    {
      std::scoped_lock lock{m_mutex};
      if (m_stopping) return;
      task = take_due_task_locked();
    }
    if (!task) break;
    (*task)();
  }
  m_finished_frame.store(*frame);
}

void FrameWorker::stop() {
  std::scoped_lock lock{m_mutex};
  m_stopping = true;
  m_earliest_due.store(never);
}

}  // namespace bv
