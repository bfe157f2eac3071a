#pragma once
// HookList: the components whose class overrides one per-frame hook, in creation order.
//
// While a pass runs, components added wait in a pending list and join after the pass; destroyed
// ones are skipped, and dropped when the pass ends or at the next settle. Capacity is kept, so a
// steady frame allocates nothing. Main loop only; passes do not nest; settle, remove_if and clear
// are not for during a pass. Debug builds check these rules.
//
// for_each_running keeps which components ran in the last pass, and visits only those again
// while an epoch (HookLists::runnable_epoch) stands still: it must move whenever what decides
// whether a component runs may have changed. Debug builds check the kept list every pass.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/component.h"
#include "core/thread_check.h"

namespace bv {

class HookList {
 public:
  void add(Component& component) {
    assert(m_thread.on_owner_thread() && "HookList::add: main loop only");
    (m_iterating ? m_pending : m_items).push_back(&component);
    m_running_valid = m_running_valid && m_iterating;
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
  // A pass over the components that run now: alive, and `runs` says so. In creation order, each
  // checked at its turn as for_each does; while `epoch` stands still (from the last pass, and
  // during this one), the components found running last time are all that is visited.
  template <class Runs, class Fn>
  void for_each_running(const std::uint64_t& epoch, Runs runs, Fn&& fn) {
    assert(m_thread.on_owner_thread() && "HookList::for_each_running: main loop only");
    assert(!m_iterating && "HookList::for_each_running: not during a pass of the same list");
    m_iterating = true;
    bool saw_destroyed = false;
    if (!m_running_valid || m_running_at != epoch) {
      m_running.clear();
      for (Component* component : m_items) {
        if (component->is_destroyed()) {
          saw_destroyed = true;
        } else if (runs(*component)) {
          m_running.push_back(component);
        }
      }
      m_running_at = epoch;
      m_running_valid = true;
    }
    assert(running_list_holds(runs) && "HookList: the runnable epoch did not move on a change");
    // The kept list does not change during the pass (nothing rebuilds or settles in one).
    const std::uint64_t found_at = m_running_at;
    Component* const* next = m_running.data();
    Component* const* const end = next + m_running.size();
    while (next != end && epoch == found_at) fn(**next++);
    if (epoch != found_at) {  // a component changed what runs: check the rest one by one
      m_running_valid = false;
      const auto last_run = std::find(m_items.begin(), m_items.end(), next[-1]);
      for (auto at = last_run + 1; at < m_items.end(); ++at) {
        Component* component = *at;
        if (component->is_destroyed()) {
          saw_destroyed = true;
        } else if (runs(*component)) {
          fn(*component);
        }
      }
    }
    m_iterating = false;
    if (saw_destroyed || !m_pending.empty()) settle();
  }

  void settle() {
    assert(!m_iterating && "HookList::settle: not during a pass");
    m_running_valid = false;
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
    m_running_valid = false;
    std::erase_if(m_items, [&](Component* c) { return c->is_destroyed() || pred(*c); });
  }

  bool in_pass() const { return m_iterating; }
  std::size_t size() const { return m_items.size() + m_pending.size(); }
  void clear() {
    assert(!m_iterating && "HookList::clear: not during a pass");
    m_running_valid = false;
    m_items.clear();
    m_pending.clear();
  }

 private:
  // The kept list is what a fresh look at every item would find.
  template <class Runs>
  bool running_list_holds(Runs& runs) const {
    std::size_t r = 0;
    for (const Component* component : m_items) {
      if (component->is_destroyed() || !runs(*component)) continue;
      if (r == m_running.size() || m_running[r] != component) return false;
      ++r;
    }
    return r == m_running.size();
  }

  std::vector<Component*> m_items;
  std::vector<Component*> m_pending;
  std::vector<Component*> m_running;  // who ran in the last pass
  std::uint64_t m_running_at = 0;     // the epoch m_running was found at
  bool m_running_valid = false;
  bool m_iterating = false;
  [[no_unique_address]] ThreadCheck m_thread;
};

}  // namespace bv
