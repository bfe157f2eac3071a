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
  m_frame_time.store(frame_time);
  const std::uint64_t frame = m_frame.load() + 1;
  m_frame.store(frame);
  if (m_earliest_due.load() > frame_time) return;

  ++m_handovers;
  {
    std::scoped_lock lock{m_mutex};
    m_handed_frame = frame;
  }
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
  m_finished_frame = frame;
}

void FrameWorker::stop() {
  std::scoped_lock lock{m_mutex};
  m_stopping = true;
  m_earliest_due.store(never);
}

}  // namespace bv
