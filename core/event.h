#pragma once
// A multicast event of an outside service. Subscriptions are never removed. Raise may come on
// any thread and calls the subscribers on that thread, in subscription order: subscribers that
// touch the scene must hand the work to the main loop themselves.
// The list is copied when a subscription comes, not at every raise: a raise takes the list as it
// is and calls the handlers in it, so one subscribed meanwhile waits for the next raise.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace bv {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void subscribe(Handler handler) {
    std::scoped_lock lock{m_mutex};
    auto handlers = std::make_shared<std::vector<Handler>>(*m_handlers);
    handlers->push_back(std::move(handler));
    m_handlers = std::move(handlers);
  }

  void raise(const Args&... args) const {
    std::shared_ptr<const std::vector<Handler>> handlers;
    {
      std::scoped_lock lock{m_mutex};
      handlers = m_handlers;
    }
    for (const auto& handler : *handlers) handler(args...);
  }

  std::size_t subscriber_count() const {
    std::scoped_lock lock{m_mutex};
    return m_handlers->size();
  }

 private:
  mutable std::mutex m_mutex;
  std::shared_ptr<const std::vector<Handler>> m_handlers =
      std::make_shared<const std::vector<Handler>>();
};

}  // namespace bv
