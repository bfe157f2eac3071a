#pragma once
// MainLoopQueue: work handed over from any thread, run at the start of the next frame on the
// main loop, in arrival order.
//
// Threads: post / post_for from any thread; run_pending on the main loop only. The pending list
// is swapped out under the lock and run outside it, so a task may post again (it then runs in
// the next frame). Tasks bound to a receiver hold it weakly and are dropped if it is gone. A frame
// with nothing posted takes no lock: it reads an atomic flag set under the lock by post.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/guard.h"
#include "platform/main_loop.h"

namespace bv {

class MainLoopQueue final : public MainLoop {
 public:
  void post(std::function<void()> task) override;
  void post_for(Ref<Component> receiver, std::function<void(Component&)> task) override;

  void run_pending(Guard& guard);
  std::size_t pending_count() const;

 private:
  struct Task {
    std::function<void()> plain;
    Ref<Component> receiver;
    std::function<void(Component&)> bound;
  };

  mutable std::mutex m_mutex;
  std::atomic<bool> m_any_pending{false};
  std::vector<Task> m_pending;
  std::vector<Task> m_running;
};

}  // namespace bv
