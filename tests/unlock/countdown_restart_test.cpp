// A timer object that comes back after its count ran out starts a whole new count, so every
// unlock of a song gets its full countdown; one that comes back mid-count goes on where it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unlock/song_scene.h"
#include "unlock/countdown_family.h"
#include "unlock/slots.h"
#include "unlock/timer_holder.h"
#include "unlock/video_button.h"

namespace bv {
namespace {

using test::LabelWiring;
using test::MyselfTarget;
using test::Song;
using test::TestRuntime;

constexpr float kDelta = 0.02f;
constexpr int kFramesToExpiry = 2942;  // a full count at 0.02 s frames
const std::string kStart = "Time Left: 20:00:000";

// Frames until the lock button comes back, at most `limit`.
int frames_until_locked(TestRuntime& t, const Song& song, int limit = 50000) {
  for (int frame = 1; frame <= limit; ++frame) {
    t.frame(kDelta);
    if (song.lock.active_self()) return frame;
  }
  return 0;
}

// The unlock cycle's two steps: the lock button goes, the timer object comes.
void unlock(const Song& song) {
  song.lock.set_active(false);
  song.timer.set_active(true);
}

enum class OnReturn { restarts, stays_run_out };

struct RestartRow {
  std::string name;
  Component& (*attach)(TestRuntime&, const Song&, test::Wiring);
  test::Wiring wiring;
  OnReturn on_return;
  int frames_to_second_expiry;
};

template <class C>
Component& attach(TestRuntime& t, const Song& song, test::Wiring wiring) {
  return test::attach_countdown<C>(t, song, wiring);
}

TEST(CountdownRestartTest, ExpiredTimerActivatedAgainStartsAWholeNewCount) {
  const std::vector<RestartRow> rows = {
      {"c1", &attach<c1>, {}, OnReturn::restarts, kFramesToExpiry},
      {"Countdowntimer", &attach<Countdowntimer>, {}, OnReturn::restarts, kFramesToExpiry},
      {"CountdownScript with its label",
       &attach<CountdownScript>,
       {},
       OnReturn::restarts,
       kFramesToExpiry},
      // Without a label its start command does nothing, so the count stays run out.
      {"CountdownScript without a label",
       &attach<CountdownScript>,
       {LabelWiring::unwired, MyselfTarget::timer_object},
       OnReturn::stays_run_out,
       1},
  };
  for (const RestartRow& row : rows) {
    SCOPED_TRACE(row.name);
    TestRuntime t;
    const Song song = test::make_song(t, "Song");
    Component& timer = row.attach(t, song, row.wiring);
    ASSERT_NE(frames_until_locked(t, song), 0);
    ASSERT_FALSE(song.timer.active_self());
    const std::string text_at_expiry = song.label.get_text();
    const std::string time_at_expiry = test::field_of(timer, "time");

    unlock(song);
    const bool restarts = row.on_return == OnReturn::restarts;
    EXPECT_EQ(song.label.get_text(), restarts ? kStart : text_at_expiry);
    EXPECT_EQ(test::field_of(timer, "time"), restarts ? "60" : time_at_expiry);
    EXPECT_EQ(test::field_of(timer, "elapsed"), "0");
    EXPECT_EQ(frames_until_locked(t, song), row.frames_to_second_expiry);
    EXPECT_EQ(t.log, std::vector<std::string>{});
  }
}

TEST(CountdownRestartTest, TimerDeactivatedMidCountGoesOnWhereItStopped) {
  TestRuntime t;
  const Song song = test::make_song(t, "Song");
  test::attach_countdown<c1>(t, song);
  t.frames(60, kDelta);
  const std::string shown = song.label.get_text();
  song.timer.set_active(false);
  t.frames(500, kDelta);  // no frames for an inactive timer

  song.timer.set_active(true);
  EXPECT_EQ(song.label.get_text(), shown);
  EXPECT_EQ(frames_until_locked(t, song), kFramesToExpiry - 60);
}

// Slot 5 unlocked twice in one scene, the way the reward path does it.
TEST(CountdownRestartTest, SecondUnlockOfTheSameSongGetsTheWholeCountdown) {
  TestRuntime t;
  const Song song = test::make_song(t, "Song5", false);
  test::attach_countdown<c5>(t, song);
  song.lock.set_active(true);  // locked
  t.add<UImanager5>(t.object("Holder5")).timer = ref_to(song.timer);
  t.add<video_button>(t.object("Buttons")).playvideo_button5 = ref_to(song.lock);

  for (int unlock_number = 1; unlock_number <= 2; ++unlock_number) {
    SCOPED_TRACE(unlock_number);
    video_button::instance->disable_button(5);
    timer_object_of_slot(5).set_active(true);
    EXPECT_FALSE(song.lock.active_self());
    EXPECT_EQ(frames_until_locked(t, song), kFramesToExpiry);
    EXPECT_FALSE(song.timer.active_self());
  }
}

}  // namespace
}  // namespace bv
