#pragma once
// HookList: the components whose class overrides one per-frame hook, in creation order.
//
// While a pass runs, components added wait in a pending list and join after the pass; destroyed
// ones are skipped and dropped when the pass ends. Capacity is kept, so a steady frame
// allocates nothing.
#include <cstddef>
#include <vector>

#include "platform/component.h"

namespace bv {

class HookList {
 public:
  void add(Component& component) { (m_iterating ? m_pending : m_items).push_back(&component); }

  template <class Fn>
  void for_each(Fn&& fn) {
    m_iterating = true;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      Component* component = m_items[i];
      if (!component->is_destroyed()) fn(*component);
    }
    m_iterating = false;
    settle();
  }

  // Drops destroyed components; the engine calls it before their memory goes.
  void settle() {
    std::erase_if(m_items, [](const Component* c) { return c->is_destroyed(); });
    for (Component* component : m_pending) {
      if (!component->is_destroyed()) m_items.push_back(component);
    }
    m_pending.clear();
  }

  // Drops the components that match (and destroyed ones). Not during a pass.
  template <class Pred>
  void remove_if(Pred pred) {
    std::erase_if(m_items, [&](Component* c) { return c->is_destroyed() || pred(*c); });
  }

  std::size_t size() const { return m_items.size() + m_pending.size(); }
  void clear() {
    m_items.clear();
    m_pending.clear();
  }

 private:
  std::vector<Component*> m_items;
  std::vector<Component*> m_pending;
  bool m_iterating = false;
};

}  // namespace bv
