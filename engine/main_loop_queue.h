#pragma once
// MainLoopQueue: work handed over from any thread, run at the start of the next frame on the
// main loop, in arrival order.
//
// Threads: post_to from any thread; run_pending on the main loop only, not from inside a task
// (debug builds check both). The pending list
// is swapped out under the lock and run outside it, so a task may post again (it then runs in
// the next frame). Tasks bound to a receiver hold it weakly and are dropped if it is gone. A frame
// with nothing posted takes no lock: it reads an atomic flag set under the lock by post.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/guard.h"
#include "core/main_loop.h"
#include "core/thread_check.h"

namespace bv {

class MainLoopQueue final : public MainLoop {
 public:
  void run_pending(Guard& guard);
  std::size_t pending_count() const;

 private:
  void post_for(Ref<Component> receiver, std::function<void(Component&)> task) override;

  struct Task {
    Ref<Component> receiver;
    std::function<void(Component&)> run;
  };

  mutable std::mutex m_mutex;
  std::atomic<bool> m_any_pending{false};
  std::vector<Task> m_pending;
  std::vector<Task> m_running;
  bool m_running_tasks = false;
  [[no_unique_address]] ThreadCheck m_thread;
};

}  // namespace bv
