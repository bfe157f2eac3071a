#pragma once
// HookList: the components whose class overrides one per-frame hook, in creation order.
//
// While a pass runs, components added wait in a pending list and join after the pass; destroyed
// ones are skipped, and dropped when the pass ends or at the next settle. Capacity is kept, so a
// steady frame allocates nothing. Main loop only; passes do not nest; settle, remove_if and clear
// are not for during a pass. Debug builds check these rules.
#include <cassert>
#include <cstddef>
#include <vector>

#include "core/component.h"
#include "core/thread_check.h"

namespace bv {

class HookList {
 public:
  void add(Component& component) {
    assert(m_thread.on_owner_thread() && "HookList::add: main loop only");
    (m_iterating ? m_pending : m_items).push_back(&component);
  }

  template <class Fn>
  void for_each(Fn&& fn) {
    assert(m_thread.on_owner_thread() && "HookList::for_each: main loop only");
    assert(!m_iterating && "HookList::for_each: not during a pass of the same list");
    m_iterating = true;
    bool saw_destroyed = false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      Component* component = m_items[i];
      if (component->is_destroyed()) {
        saw_destroyed = true;
        continue;
      }
      fn(*component);
    }
    m_iterating = false;
    // Those destroyed behind the pass are dropped by the World's settle before their memory goes.
    if (saw_destroyed || !m_pending.empty()) settle();
  }

  // Drops destroyed components; the engine calls it before their memory goes.
  void settle() {
    assert(!m_iterating && "HookList::settle: not during a pass");
    std::erase_if(m_items, [](const Component* c) { return c->is_destroyed(); });
    for (Component* component : m_pending) {
      if (!component->is_destroyed()) m_items.push_back(component);
    }
    m_pending.clear();
  }

  // Drops the components that match (and destroyed ones).
  template <class Pred>
  void remove_if(Pred pred) {
    assert(!m_iterating && "HookList::remove_if: not during a pass");
    std::erase_if(m_items, [&](Component* c) { return c->is_destroyed() || pred(*c); });
  }

  bool in_pass() const { return m_iterating; }
  std::size_t size() const { return m_items.size() + m_pending.size(); }
  void clear() {
    assert(!m_iterating && "HookList::clear: not during a pass");
    m_items.clear();
    m_pending.clear();
  }

 private:
  std::vector<Component*> m_items;
  std::vector<Component*> m_pending;
  bool m_iterating = false;
  [[no_unique_address]] ThreadCheck m_thread;
};

}  // namespace bv
