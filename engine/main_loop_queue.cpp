/*
 * Tasks from any thread gather in one vector under a mutex; once a frame the main loop swaps that
 * vector with a second one and runs the batch unlocked, each task through the guard.
 */
#include "engine/main_loop_queue.h"

#include <cassert>

namespace bv {

void MainLoopQueue::post_for(Ref<Component> receiver, std::function<void(Component&)> task) {
  std::scoped_lock lock{m_mutex};
  m_pending.push_back(Task{std::move(receiver), std::move(task)});
  m_any_pending.store(true, std::memory_order_release);
}

void MainLoopQueue::run_pending(Guard& guard) {
  assert(m_thread.on_owner_thread() && "MainLoopQueue::run_pending: main loop only");
  assert(!m_running_tasks && "MainLoopQueue::run_pending: not from inside a task");
  // A post that this read just misses is not lost: its flag stays set and the next frame runs it.
  if (!m_any_pending.load(std::memory_order_acquire)) return;
  {
    std::scoped_lock lock{m_mutex};
    std::swap(m_pending, m_running);
    // Relaxed is enough, as the flag is written only under the mutex and a later post sets it
    // again.
    m_any_pending.store(false, std::memory_order_relaxed);
  }
  m_running_tasks = true;
  for (Task& task : m_running) {
    // Resolved here, on the main loop: a receiver destroyed since the post gets nothing.
    if (Component* receiver = task.receiver.get()) {
      guard.run(receiver, [&] { task.run(*receiver); });
    }
  }
  m_running_tasks = false;
  m_running.clear();  // capacity kept
}

std::size_t MainLoopQueue::pending_count() const {
  std::scoped_lock lock{m_mutex};
  return m_pending.size();
}

}  // namespace bv
