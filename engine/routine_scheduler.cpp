/*
 * Keeps coroutine handles in a vector in start order and resumes those whose wait is over, in two
 * passes a frame. Every resume goes through step(), which runs the coroutine under the guard and
 * then records what it waits for next. Ending a routine only marks its entry; compact() destroys
 * the marked frames once no pass or first step is under way. Code running inside a routine can
 * therefore start and stop others, or itself.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "core/component.h"

namespace bv {

RoutineScheduler::~RoutineScheduler() {
  clear();
}

// Takes over the coroutine's frame. An empty routine or a destroyed owner is ignored; otherwise
// the first step has already run when this returns.
void RoutineScheduler::start(Component& owner, Routine routine, std::string_view name) {
  assert(m_thread.on_owner_thread() && "RoutineScheduler: main loop only");
  if (!routine || owner.is_destroyed()) return;
  Entry entry;
  entry.handle = routine.release();
  entry.owner = &owner;
  entry.name = name;
  m_entries.push_back(std::move(entry));
  ++m_running_passes;  // a routine started inside a pass must not be compacted under it
  step(m_entries.size() - 1);
  --m_running_passes;
  if (m_running_passes == 0) compact();
}

// Ends every routine of this owner with this name. Their frames stay until the next compact(),
// since the caller may be one of these routines.
void RoutineScheduler::stop(const Component& owner, std::string_view name) {
  assert(m_thread.on_owner_thread() && "RoutineScheduler: main loop only");
  for (Entry& entry : m_entries) {
    if (entry.owner == &owner && entry.name == name) end(entry);
  }
}

void RoutineScheduler::step(std::size_t index) {
  // Copied out of the entry, as the resumed routine may start others and so move the vector.
  Routine::Handle handle = m_entries[index].handle;
  Component* owner = m_entries[index].owner;
  m_guard->run(owner, [&] {
    handle.resume();
    if (handle.promise().error) {
      // The error is taken out of the promise and thrown again inside the guard's call, so the
      // guard meets it as if the owner's own code had thrown it.
      std::exception_ptr error = std::exchange(handle.promise().error, nullptr);
      std::rethrow_exception(error);
    }
  });
  // The step may have started routines: the vector may have moved.
  Entry& entry = m_entries[index];
  if (handle.done() || owner->is_destroyed()) {
    end(entry);
    return;
  }
  // Taking the request leaves an empty one behind, so a later suspend that sets none does not
  // repeat the old wait. If the routine stopped itself during the step, ended stays set and these
  // writes do not revive it.
  const WaitRequest request = std::exchange(handle.promise().request, WaitRequest{});
  entry.waiting = request.kind;
  entry.since_frame = m_clock->frame;
  // At time 10.0 a wait of 0.5 seconds gives 10.5; the first timed pass at or after that resumes
  // it.
  entry.resume_at = m_clock->time + static_cast<double>(request.seconds);
  if (request.kind == WaitKind::none) entry.waiting = WaitKind::next_frame;  // a bare suspend
}

void RoutineScheduler::run_timed() {
  assert(m_thread.on_owner_thread() && "RoutineScheduler: main loop only");
  if (m_entries.empty()) return;
  ++m_running_passes;
  // Fixed before the loop: routines started during the pass are appended behind it and have had
  // their first step already.
  const std::size_t count = m_entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = m_entries[i];
    if (entry.ended) continue;
    if (entry.owner->is_destroyed()) {
      end(entry);
      continue;
    }
    // A wait begun in frame 7 is passed over in frame 7 and looked at from frame 8 on.
    if (entry.since_frame >= m_clock->frame) continue;
    const bool due = (entry.waiting == WaitKind::next_frame) ||
                     (entry.waiting == WaitKind::seconds && m_clock->time >= entry.resume_at);
    if (due) step(i);
  }
  --m_running_passes;
  if (m_running_passes == 0) compact();
}

void RoutineScheduler::run_end_of_frame() {
  assert(m_thread.on_owner_thread() && "RoutineScheduler: main loop only");
  if (m_entries.empty()) return;
  ++m_running_passes;
  const std::size_t count = m_entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = m_entries[i];
    if (entry.ended || entry.waiting != WaitKind::end_of_frame) continue;
    if (entry.owner->is_destroyed()) {
      end(entry);
      continue;
    }
    // A wait begun in this end-of-frame pass itself belongs to the next frame's end.
    if (entry.since_frame > m_clock->frame) continue;
    step(i);
    // A routine that waits for the end of the frame again from here waits for the next one.
    Entry& after = m_entries[i];
    if (!after.ended && after.waiting == WaitKind::end_of_frame)
      after.since_frame = m_clock->frame + 1;
  }
  --m_running_passes;
  if (m_running_passes == 0) compact();
}

// Needs the owners' memory still in place, as it asks each one whether it is destroyed.
void RoutineScheduler::purge_destroyed() {
  assert(m_thread.on_owner_thread() && "RoutineScheduler: main loop only");
  assert(m_running_passes == 0 && "RoutineScheduler::purge_destroyed: not during a pass");
  for (Entry& entry : m_entries) {
    if (entry.owner->is_destroyed()) end(entry);
  }
  compact();
}

void RoutineScheduler::compact() {
  if (!m_any_ended) return;  // a steady frame: nothing to drop
  m_any_ended = false;
  // Erasing keeps the others in start order.
  std::erase_if(m_entries, [](Entry& entry) {
    if (!entry.ended) return false;
    entry.handle.destroy();
    return true;
  });
}

void RoutineScheduler::clear() {
  assert(m_thread.on_owner_thread() && "RoutineScheduler: main loop only");
  // Includes ended entries not yet compacted; their frames are still owned here.
  for (Entry& entry : m_entries) entry.handle.destroy();
  m_entries.clear();
}

std::size_t RoutineScheduler::live_count() const {
  return static_cast<std::size_t>(
      std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.ended; }));
}

}  // namespace bv
