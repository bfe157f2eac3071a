#pragma once
// ThreadCheck: an object's "main loop only" rule, checked in debug builds the way a sequence
// checker does. It remembers the thread the object was made on; on_owner_thread() tells whether
// the caller runs there. Release builds keep nothing and check nothing.
#include <thread>

namespace bv {

class ThreadCheck {
 public:
#ifdef NDEBUG
  bool on_owner_thread() const {
    return true;
  }
#else
  bool on_owner_thread() const {
    return std::this_thread::get_id() == m_owner;
  }

 private:
  std::thread::id m_owner = std::this_thread::get_id();
#endif
};

}  // namespace bv
