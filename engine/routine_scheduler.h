#pragma once
// RoutineScheduler: the timed routines of every component, in the order they were started.
//
// A routine runs its first step when started. Waits for seconds and for the next frame resume in
// the timed pass (after every_frame); waits for the end of the frame resume in the end-of-frame
// pass (after drawing). A wait never ends in the frame it began. Stopped routines and routines of
// destroyed components are tombstones: never resumed, their frames destroyed after the pass (not
// while one of them runs). Main loop only (debug builds check it); a steady frame allocates
// nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/routine.h"
#include "core/thread_check.h"
#include "engine/frame_clock.h"
#include "engine/guard.h"

namespace bv {

class RoutineScheduler {
 public:
  RoutineScheduler(const FrameClock& clock, Guard& guard) : m_clock(&clock), m_guard(&guard) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  void start(Component& owner, Routine routine, std::string_view name);
  void stop(const Component& owner, std::string_view name);

  void run_timed();         // waits for seconds and for the next frame
  void run_end_of_frame();  // waits for the end of the frame
  // Ends the routines of destroyed components; called before their memory goes.
  void purge_destroyed();
  void clear();

  std::size_t live_count() const;
  bool in_pass() const { return m_running_passes > 0; }

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name;
    WaitKind waiting = WaitKind::none;
    double resume_at = 0.0;
    std::int64_t since_frame = 0;
    bool ended = false;
  };

  void step(std::size_t index);
  void end(Entry& entry) {
    entry.ended = true;
    m_any_ended = true;
  }
  void compact();

  const FrameClock* m_clock;
  Guard* m_guard;
  std::vector<Entry> m_entries;
  int m_running_passes = 0;
  bool m_any_ended = false;  // a tombstone waits for compact()
  [[no_unique_address]] ThreadCheck m_thread;
};

}  // namespace bv
