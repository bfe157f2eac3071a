#pragma once
// A multicast event of an outside service. Subscriptions are never removed. Raise may come on
// any thread and calls the subscribers on that thread, in subscription order: subscribers that
// touch the scene must hand the work to the main loop themselves.
#include <functional>
#include <mutex>
#include <vector>

namespace bv {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void subscribe(Handler handler) {
    std::scoped_lock lock{m_mutex};
    m_handlers.push_back(std::move(handler));
  }

  void raise(const Args&... args) const {
    std::vector<Handler> handlers;
    {
      std::scoped_lock lock{m_mutex};
      handlers = m_handlers;
    }
    for (const auto& handler : handlers) handler(args...);
  }

  std::size_t subscriber_count() const {
    std::scoped_lock lock{m_mutex};
    return m_handlers.size();
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Handler> m_handlers;
};

}  // namespace bv
