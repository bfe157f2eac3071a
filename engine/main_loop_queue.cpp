#include "engine/main_loop_queue.h"

namespace bv {

void MainLoopQueue::post(std::function<void()> task) {
  std::scoped_lock lock{m_mutex};
  m_pending.push_back(Task{std::move(task), {}, {}});
  m_any_pending.store(true, std::memory_order_release);
}

void MainLoopQueue::post_for(Ref<Component> receiver, std::function<void(Component&)> task) {
  std::scoped_lock lock{m_mutex};
  m_pending.push_back(Task{{}, std::move(receiver), std::move(task)});
  m_any_pending.store(true, std::memory_order_release);
}

void MainLoopQueue::run_pending(Guard& guard) {
  if (!m_any_pending.load(std::memory_order_acquire)) return;
  {
    std::scoped_lock lock{m_mutex};
    std::swap(m_pending, m_running);
    m_any_pending.store(false, std::memory_order_relaxed);
  }
  for (Task& task : m_running) {
    if (task.bound) {
      // Resolved here, on the main loop: a receiver destroyed since the post gets nothing.
      if (Component* receiver = task.receiver.get()) {
        guard.run(receiver, [&] { task.bound(*receiver); });
      }
    } else if (task.plain) {
      guard.run(nullptr, task.plain);
    }
  }
  m_running.clear();  // capacity kept
}

std::size_t MainLoopQueue::pending_count() const {
  std::scoped_lock lock{m_mutex};
  return m_pending.size();
}

}  // namespace bv
