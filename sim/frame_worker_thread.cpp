// The frame worker on a thread of its own (the desktop builds).
#include "sim/frame_worker.h"

namespace bv {

FrameWorker::FrameWorker() : m_thread{[this] { run(); }} {}

FrameWorker::~FrameWorker() {
  stop();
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

}  // namespace bv
