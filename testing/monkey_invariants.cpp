/*
 * Checks a running game for broken invariants and keeps the first one found. Log lines arrive
 * through on_log, and check looks at the state after each frame or action: the ad counter, the
 * screens on show, the countdowns and, at intervals, memory. All of them report through fail,
 * which ignores whatever comes after the first. The countdown and memory checks carry state from
 * call to call, so a skipped call changes what they measure.
 */
#include "testing/monkey_invariants.h"

#include <algorithm>
#include <utility>

#include "ads/admanager.h"
#include "engine/runtime.h"
#include "script/script_words.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "testing/resident_memory.h"
#include "unlock/song_states.h"

namespace bv {
namespace {

constexpr std::int64_t memory_check_frames = 3600;  // a simulated minute at 60 frames a second
constexpr double memory_warm_up_seconds = 600.0;

// ASan keeps freed memory in quarantine and TSan keeps shadow memory and history that grow with
// the run, so resident memory says nothing there; ASan's leak check at exit stands in.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool memory_is_measurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool memory_is_measurable = false;
#else
constexpr bool memory_is_measurable = true;
#endif
#else
constexpr bool memory_is_measurable = true;
#endif

// The content's unset references by design, in the engine's one form for them.
bool is_missing_reference(std::string_view line) {
  return line.starts_with("Error: ") && line.ends_with(" is not set");
}

// Rounds down to whole units of 2^20 bytes, so anything below one prints as "0 MB".
std::string megabytes(std::uint64_t bytes) {
  return std::to_string(bytes >> 20) + " MB";
}

}  // namespace

ProcessMemory MonkeyInvariants::measured_memory() {
  return memory_is_measurable ? process_memory() : ProcessMemory{};
}

// One countdown state for each song of the family, matched to m_songs by position.
MonkeyInvariants::MonkeyInvariants(Runtime& runtime, const SimAdNetwork* network,
                                   const SimShareService* share, MemoryReader memory)
    : m_runtime(&runtime),
      m_network(network),
      m_share(share),
      m_countdowns(CountdownFamily::size),
      m_memory(memory) {}

void MonkeyInvariants::fail(std::string what, std::string replay_line) {
  if (m_broken) return;  // the first one tells
  m_broken = BrokenInvariant{"frame " + std::to_string(m_runtime->frame()) + ": " + std::move(what),
                             std::move(replay_line)};
}

void MonkeyInvariants::on_log(std::string_view line) {
  // Must come before the test for "Error", which these lines would meet as well.
  if (is_missing_reference(line)) {
    ++m_missing_references;
    return;
  }
  if (line.starts_with("Error")) {
    fail("engine error: " + std::string(line), "expect no-log " + quoted_word(line));
  }
}

void MonkeyInvariants::check() {
  const std::int32_t counter = Admanager::counter;
  if (counter < 0 || counter > 2) {
    // The replay line expects the last value that was in range. If the counter goes from 2 to 3,
    // it reads "expect Admanager.counter 2", which fails at 3.
    fail("Admanager.counter is " + std::to_string(counter) + ", outside 0..2",
         "expect Admanager.counter " + std::to_string(m_last_counter));
  } else {
    m_last_counter = counter;
  }
  if (m_network != nullptr) {
    const std::size_t ads = m_network->glance().ads_on_screen;
    if (ads > 1) {
      fail(std::to_string(ads) + " full-screen ads on screen at once", "expect ads.showing none");
    }
  }
  if (m_share != nullptr && m_share->sheets_on_screen() > 1) {
    fail(std::to_string(m_share->sheets_on_screen()) + " share sheets on screen at once");
  }
  check_countdowns();
  if (m_runtime->frame() >= m_next_memory_frame) check_memory();
}

void MonkeyInvariants::check_countdowns() {
  const double now = m_runtime->time();
  // Checks come after every frame and after every action: a frame is counted once.
  const bool new_frame = std::exchange(m_counted_frame, m_runtime->frame()) != m_runtime->frame();
  // The songs hold plain pointers into the scene, so they are read again before the loop uses
  // them. The generation starts at its largest value, which makes the first check read them.
  if (m_songs_generation != m_runtime->scene_generation()) {
    m_songs_generation = m_runtime->scene_generation();
    m_songs = family_song_unlocks();
  }
  std::size_t index = 0;
  for (const SongUnlock& song : m_songs) {
    LockAndTimer& state = m_countdowns[index++];
    SceneObject* timer = song.timer;
    SceneObject* lock = song.lock;
    const bool lock_active = lock != nullptr && lock->active_self();
    // Updated before the early exits below, so it tells the lock's state at the previous check
    // even when the timer was off.
    const bool was_lock_active = std::exchange(state.lock_was_active, lock_active);
    if (timer == nullptr || !lock_active || !timer->active_self()) {
      // Any check that finds one of them off ends the overlap; the next one starts counting from
      // zero.
      state.both_since = -1.0;
      continue;
    }
    if (state.both_since < 0.0) {
      state.both_since = now;
      state.counted = 0.0;
      // The lock was already on at the previous check, so it was the timer that joined it, and the
      // longer limit applies.
      state.timer_came_last = was_lock_active;
      continue;  // the frame that showed them both is not yet one they were both shown in
    }
    // The countdown runs only in the frames its timer is active in the hierarchy; on a hidden
    // screen it waits, and so may the lock beside it.
    if (new_frame && timer->active_in_hierarchy()) state.counted += m_runtime->delta();
    // Two frames of slack are added. At 60 frames a second the limit is about 10.03 s, or 70.03 s
    // when the timer came last.
    const double allowed = reward_delay_seconds +
                           (state.timer_came_last ? moved_countdown_seconds : 0.0) +
                           2.0 * m_runtime->delta();
    if (state.counted > allowed) {
      fail("the lock " + lock->path() + " and the timer " + timer->path() + " of " +
               std::string(song.class_name) + " are both active for " +
               query_text(static_cast<float>(state.counted)) +
               " s of the countdown's running, since frame time " +
               query_text(static_cast<float>(state.both_since)),
           "expect " + timer->path() + ".active false");
    }
  }
}

void MonkeyInvariants::check_memory() {
  // Moved on before any early return, so a reading that can't be used is not tried again on the
  // next frame.
  m_next_memory_frame = m_runtime->frame() + memory_check_frames;
  const ProcessMemory reading = m_memory();
  if (reading.resident == 0) return;
  // The peak is of resident memory and includes the warm-up; the leak test below uses held memory.
  m_peak_memory = std::max(m_peak_memory, reading.resident);
  if (m_runtime->time() < memory_warm_up_seconds) return;
  const std::uint64_t held = reading.held();
  if (m_memory_baseline == 0) {
    m_settling.push_back(held);
    if (m_settling.size() < memory_settle_readings) return;
    // With ten readings this is index 5, the sixth smallest. nth_element puts that value in place
    // and leaves the rest in no set order.
    const auto middle = m_settling.begin() + static_cast<std::ptrdiff_t>(m_settling.size() / 2);
    std::nth_element(m_settling.begin(), middle, m_settling.end());
    // Zero means that no level is set yet, so a median of 0 is stored as 1.
    m_memory_baseline = std::max<std::uint64_t>(*middle, 1);
    return;
  }
  // Drops the oldest reading, so the window slides by one each time and never holds more than ten.
  if (m_trend.size() == memory_trend_readings) m_trend.erase(m_trend.begin());
  m_trend.push_back(held);
  if (m_trend.size() < memory_trend_readings) return;
  // Comparing the lowest reading means that all ten must lie above the limit. With a settled level
  // of 200 MB the limit is 296 MB: a single reading of 290 MB holds the failure off until it has
  // left the window.
  const std::uint64_t lowest = *std::min_element(m_trend.begin(), m_trend.end());
  if (lowest > m_memory_baseline + memory_growth_bytes) {
    fail("memory grew from " + megabytes(m_memory_baseline) +
         " held after the warm-up to at least " + megabytes(lowest) + " through the last " +
         std::to_string(memory_trend_readings) + " readings, a simulated minute apart (" +
         megabytes(reading.resident) + " resident: " + megabytes(reading.file_backed) +
         " of mapped files, " + megabytes(reading.heap_free) + " free in the heap)");
  }
}

// The usual checks go first, so two or more sheets are told as too many at once and a single one
// left over is told here. Call it only after the sheets were closed.
void MonkeyInvariants::check_end() {
  check();
  if (m_share != nullptr && m_share->sheets_on_screen() > 0) {
    fail("a share sheet is still on screen after the user closed every one");
  }
}

}  // namespace bv
