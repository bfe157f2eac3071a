#pragma once
// What `beatvolt monkey` checks after every frame and every action, on any content: no engine
// error but the missing references the content has by design, at most one full-screen ad and
// one share sheet on screen, every share sheet closed when the user closes it, memory flat (no
// lasting growth of what the process holds over its settled level after the warm-up);
// and the app's own: Admanager.counter in 0..2, a lockable song's lock and timer never both
// active for longer than the reward delay of the countdown's own running (it runs only while the
// timer is active in the hierarchy: a timer on a hidden screen waits, and so may its lock). The
// first broken one is kept with a scenario line that fails when the run is replayed. Main loop
// only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/resident_memory.h"
#include "unlock/song_states.h"

namespace bv {

class Runtime;
class SimAdNetwork;
class SimShareService;

struct BrokenInvariant {
  std::string what;
  std::string replay_line;  // an `expect` that fails on replay at that point; may be empty
};

class MonkeyInvariants {
 public:
  // The reward's wait before the countdown shows.
  static constexpr double reward_delay_seconds = 10.0;
  // The reward's wait reads the song last pressed when it ends (kept so on purpose): a press of
  // another song's lock within it starts that song's timer beside its lock, which then lasts at
  // most one count.
  static constexpr double moved_countdown_seconds = 60.0;
  // Growth of held memory over its settled level that counts as a leak.
  static constexpr std::uint64_t memory_growth_bytes = std::uint64_t{96} << 20;
  // Memory is read once a simulated minute (of frames). After the warm-up, the median of the
  // first readings is the settled level (one low reading is no level); a leak is held memory
  // above it by more than the growth through a whole trend of readings (a burst, such as
  // encodings in flight, passes).
  static constexpr std::size_t memory_settle_readings = 10;
  static constexpr std::size_t memory_trend_readings = 10;

  // Held memory is what the process holds (testing/resident_memory.h): neither the mapped files'
  // pages the kernel drops when memory is short nor the heap's free blocks.
  using MemoryReader = ProcessMemory (*)();
  static ProcessMemory measured_memory();

  MonkeyInvariants(Runtime& runtime, const SimAdNetwork* network, const SimShareService* share,
                   MemoryReader memory = &measured_memory);

  // Every log line of the run.
  void on_log(std::string_view line);
  // After each frame and each action.
  void check();
  // At the end of the run, after the user closed what was left on screen.
  void check_end();

  const std::optional<BrokenInvariant>& broken() const { return m_broken; }
  std::size_t missing_reference_lines() const { return m_missing_references; }
  std::uint64_t peak_memory_bytes() const { return m_peak_memory; }

 private:
  struct LockAndTimer {
    double both_since = -1.0;  // frame time both were first seen active; < 0: not both
    double counted = 0.0;      // seconds the countdown ran since then
    bool lock_was_active = false;
    bool timer_came_last = false;  // this time both began with the timer coming on
  };

  void fail(std::string what, std::string replay_line = {});
  void check_memory();
  void check_countdowns();

  Runtime* m_runtime;
  const SimAdNetwork* m_network;
  const SimShareService* m_share;
  std::optional<BrokenInvariant> m_broken;
  std::size_t m_missing_references = 0;
  std::int32_t m_last_counter = 0;
  std::vector<LockAndTimer> m_countdowns;
  // The family's parts, read again only when the scene generation moved: what a countdown's
  // references name changes only with something made, destroyed or edited.
  std::array<SongUnlock, CountdownFamily::size> m_songs{};
  std::uint64_t m_songs_generation = ~std::uint64_t{0};
  std::int64_t m_counted_frame = -1;  // the last frame whose countdown time was counted
  MemoryReader m_memory;
  std::int64_t m_next_memory_frame = 0;
  std::vector<std::uint64_t> m_settling;  // held memory of the first readings after the warm-up
  std::uint64_t m_memory_baseline = 0;    // their median, once there are enough
  std::vector<std::uint64_t> m_trend;     // the latest readings since, oldest first
  std::uint64_t m_peak_memory = 0;
};

}  // namespace bv
