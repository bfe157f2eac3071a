#pragma once
// The main-loop queue seen from other threads: work handed over here runs at the start of the
// next frame, on the main loop, in arrival order, each task under the engine's guard. Work always
// names a receiver, held weakly: post_to is the one way in.
#include <functional>

#include "core/component.h"
#include "core/ref.h"

namespace bv {

class MainLoop {
 public:
  virtual ~MainLoop() = default;

 protected:
  // Any thread. Runs task on the receiver if it still lives then; the receiver names the guard's
  // context.
  virtual void post_for(Ref<Component> receiver, std::function<void(Component&)> task) = 0;

  template <class T, class Fn>
  friend void post_to(MainLoop& loop, Ref<T> receiver, Fn fn);
};

// Runs fn on the receiver on the main loop, if the receiver still lives then. The receiver is
// held weakly: a task never keeps a component alive nor reaches a destroyed one. Any thread.
template <class T, class Fn>
void post_to(MainLoop& loop, Ref<T> receiver, Fn fn) {
  // A receiver gone now is gone when the task would run: nothing to hand over.
  if (receiver.expired()) return;
  loop.post_for(Ref<Component>(receiver),
                [fn = std::move(fn)](Component& target) mutable { fn(static_cast<T&>(target)); });
}

}  // namespace bv
