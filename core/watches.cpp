/*
 * Turns signals, changed poll values and every-frame requests into one list of components, handed
 * out in ascending serial order. begin_pass gathers and sorts the list, next_before hands it out
 * piece by piece, and end_pass carries readers woken too late over to the next pass. Wakes between
 * passes wait in the same list.
 */
#include "core/watches.h"

#include <algorithm>
#include <cassert>

#include "core/component.h"

namespace bv {
bool Watches::before(const Component* a, const Component* b) {
  return a->m_serial < b->m_serial;
}

void Watches::on_signal(const void* source, Component& reader) {
  forget_if_moved();
  m_signals.push_back(Signal{source, &reader});
  m_signals_sorted = false;
}

// Readers with the same source, detail and function share one reading. The value read at the first
// registration is the baseline, so the poll wakes nobody until a later reading differs.
void Watches::on_poll(const void* source, const void* detail, PollFn read, Component& reader) {
  forget_if_moved();
  for (Poll& poll : m_polls) {
    if (poll.source == source && poll.detail == detail && poll.read == read) {
      poll.readers.push_back(&reader);
      return;
    }
  }
  m_polls.push_back(Poll{source, detail, read, read(source, detail), {&reader}});
}

void Watches::every_frame(Component& reader) {
  forget_if_moved();
  m_every_frame.push_back(&reader);
}

void Watches::signal(const void* source) {
  forget_if_moved();
  if (m_signals.empty()) return;
  if (!m_signals_sorted) {
    std::stable_sort(m_signals.begin(), m_signals.end(),
                     [](const Signal& a, const Signal& b) { return a.source < b.source; });
    m_signals_sorted = true;
  }
  auto at = std::lower_bound(m_signals.begin(), m_signals.end(), source,
                             [](const Signal& s, const void* key) { return s.source < key; });
  for (; at != m_signals.end() && at->source == source; ++at) {
    // The component in m_running is skipped, so a signal it raises does not wake it again.
    if (at->reader != m_running) wake(*at->reader);
  }
}

void Watches::wake(Component& reader) {
  if (reader.is_destroyed()) return;
  if (!m_in_pass) {
    m_woken.push_back(&reader);
    return;
  }
  // With m_reached at 5, readers 3 and 5 wait for the next pass, while reader 8 still joins this
  // one.
  if (reader.m_serial <= m_reached) {
    m_later.push_back(&reader);
    return;
  }
  // Ahead of the pass: into its place, once.
  const auto from = m_woken.begin() + static_cast<std::ptrdiff_t>(m_next);
  const auto at = std::lower_bound(from, m_woken.end(), &reader, before);
  if (at != m_woken.end() && *at == &reader) return;
  m_woken.insert(at, &reader);
}

void Watches::forget_all() {
  m_woke_all_at = *m_generation;
  forget_watches();
}

void Watches::forget_watches() {
  m_watched_at = *m_generation;
  m_signals.clear();
  m_signals_sorted = true;
  m_polls.clear();
  m_every_frame.clear();
}

void Watches::begin_pass() {
  assert(!m_in_pass && "Watches::begin_pass: passes do not nest");
  forget_if_moved();
  for (Poll& poll : m_polls) {
    const PollValue now = poll.read(poll.source, poll.detail);
    if (now == poll.last) continue;
    poll.last = now;
    for (Component* reader : poll.readers) m_woken.push_back(reader);
  }
  m_woken.insert(m_woken.end(), m_every_frame.begin(), m_every_frame.end());
  if (!m_woken.empty()) {  // most frames wake nobody
    std::erase_if(m_woken, [](const Component* c) { return c->is_destroyed(); });
    std::sort(m_woken.begin(), m_woken.end(), before);
    // Equal pointers have equal serials, so the sort has put duplicates side by side, as unique
    // needs.
    m_woken.erase(std::unique(m_woken.begin(), m_woken.end()), m_woken.end());
  }
  m_next = 0;
  m_reached = 0;
  m_in_pass = true;
}

Component* Watches::next_before(std::uint64_t serial) {
  while (m_next < m_woken.size()) {
    Component* reader = m_woken[m_next];
    if (reader->m_serial >= serial) break;
    ++m_next;
    m_reached = reader->m_serial;
    if (!reader->is_destroyed()) return reader;
  }
  // The largest serial asks for the whole rest of the list. m_reached then stays at the last
  // reader taken, so one with a higher serial woken afterwards can still join this pass.
  if (serial != ~std::uint64_t{0}) m_reached = std::max(m_reached, serial);
  return nullptr;
}

void Watches::end_pass() {
  m_in_pass = false;
  m_running = nullptr;
  m_woken.clear();
  m_woken.swap(m_later);
  m_next = 0;
}

void Watches::settle() {
  assert(!m_in_pass && "Watches::settle: not during a pass");
  // The test reads the component itself, so this has to run while its memory still exists.
  std::erase_if(m_woken, [](const Component* c) { return c->is_destroyed(); });
}

}  // namespace bv
