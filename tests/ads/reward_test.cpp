// The reward side of the unlock road: the SDK's reward (raised on another thread) unlocks the
// song whose slot Admanager.videoNumber holds, and 10 seconds later the slot's countdown starts,
// which locks the song again when it runs out.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/admanager.h"
#include "ads/playlists.h"
#include "ads/playvideo.h"
#include "core/label.h"
#include "tests/support/ad_scene.h"
#include "unlock/countdown_family.h"
#include "unlock/timer_holder.h"
#include "unlock/video_button.h"

namespace bv {
namespace {

using Lines = std::vector<std::string>;

constexpr int frames_per_second = 4;  // test::ad_frame_seconds is 0.25 s
constexpr int wait_frames = 10 * frames_per_second;
const std::string reward_line = "HandleRewardBasedVideoRewarded event received for 10 coins";

struct Song {
  SceneObject* lock = nullptr;
  SceneObject* timer = nullptr;
};

// A song scene as the unlock road expects it: per slot a lock button (active: locked) and an
// inactive timer object with its countdown and label, held by the slot's timer holder; the lock
// button registry; the watch-video controls. The first frame has run.
class UnlockRoadTest : public ::testing::Test {
 protected:
  UnlockRoadTest() {
    buttons = &s.t.add<video_button>(s.t.object("Buttons"));
    songs[3] = add_song<c3, UImanager3>(3);
    songs[5] = add_song<c5, UImanager5>(5);
    songs[7] = add_song<c7, UImanager7>(7);
    SceneObject& controls = s.t.object("Controls");
    control = &s.t.add<playvideo>(controls);
    playlist = &s.t.add<Playlist1>(controls);
    s.start();
  }

  template <class Countdown, class Holder>
  Song add_song(int slot) {
    SceneObject& root = s.t.object("Song" + std::to_string(slot));
    SceneObject& lock = s.t.object("Lock", &root);
    SceneObject& timer = s.t.object("Timer", &root, false);
    Countdown& countdown = s.t.add<Countdown>(timer);
    countdown.timerText = ref_to(s.t.add<Label>(s.t.object("Text", &timer)));
    countdown.Myself = ref_to(timer);
    countdown.Playvide_bu = ref_to(lock);
    s.t.add<Holder>(root).timer = ref_to(timer);
    buttons->*lock_button_of_slot[slot - 1] = ref_to(lock);
    return {&lock, &timer};
  }

  void press(std::int32_t slot) { s.call(*control, "Play_video", std::int64_t{slot}); }
  // A press with a video loaded, watched to its reward; the reward's frame has run, so the
  // routine's wait began in it.
  void unlock(std::int32_t slot) {
    s.sdk.rewarded().finish_loading();
    press(slot);
    s.sdk.rewarded().raise_rewarded({"coins", 10.0});
    s.frames(1);
  }

  // Slots 3, 5, 7: "5-T " is song 5 unlocked (lock button off) with its timer object on.
  std::string states() const {
    std::string text;
    for (int slot : {3, 5, 7}) {
      const Song& song = songs[static_cast<std::size_t>(slot)];
      text += std::to_string(slot) + (song.lock->active_self() ? "L" : "-") +
              (song.timer->active_self() ? "T " : "- ");
    }
    return text;
  }

  test::AdScene s;
  video_button* buttons = nullptr;
  std::array<Song, 8> songs{};
  playvideo* control = nullptr;
  Playlist1* playlist = nullptr;
};

TEST_F(UnlockRoadTest, FromThePressThroughTheRewardAndTheCountdownBackToLocked) {
  s.sdk.rewarded().finish_loading();
  press(5);
  EXPECT_EQ(s.sdk.take_calls(), Lines{"rewarded show"});
  EXPECT_EQ(s.take_log(), Lines{"video show"});

  s.sdk.rewarded().raise_rewarded({"coins", 10.0});
  EXPECT_EQ(states(), "3L- 5L- 7L- ");  // the SDK's thread touched nothing
  s.frames(1);
  EXPECT_EQ(s.take_log(), Lines{reward_line});
  EXPECT_EQ(states(), "3L- 5-- 7L- ");  // unlocked, no countdown yet
  EXPECT_EQ(s.sdk.take_calls(),
            Lines{"rewarded load " + test::test_ad_settings().rewarded_unit + " []"});

  s.sdk.rewarded().raise_closed();
  s.frames(1);
  EXPECT_EQ(s.take_log(), Lines{"HandleRewardBasedVideoClosed event received"});
  EXPECT_EQ(s.sdk.calls.size(), 1u);  // the close loads again too

  s.frames(wait_frames - 2);
  EXPECT_EQ(states(), "3L- 5-- 7L- ");
  s.frames(1);  // 10 seconds after the reward
  EXPECT_EQ(states(), "3L- 5-T 7L- ");

  int countdown_frames = 0;
  while (!songs[5].lock->active_self() && countdown_frames < 60 * frames_per_second) {
    s.frames(1);
    ++countdown_frames;
  }
  EXPECT_EQ(states(), "3L- 5L- 7L- ");  // locked again
  EXPECT_GT(countdown_frames, 40 * frames_per_second);
  EXPECT_TRUE(s.t.out.empty());
  EXPECT_TRUE(s.t.log.empty());
}

TEST_F(UnlockRoadTest, SecondPressWithinTheWaitWins) {
  unlock(3);
  EXPECT_EQ(states(), "3-- 5L- 7L- ");

  s.frames(5 * frames_per_second);
  press(7);  // no video loaded now: the slot is recorded all the same
  s.frames(wait_frames - 5 * frames_per_second);
  EXPECT_EQ(states(), "3-- 5L- 7LT ");
  EXPECT_EQ(s.take_log(),
            (Lines{"video show", reward_line, "rewarded ad not laoded", "video show"}));
}

TEST_F(UnlockRoadTest, SecondUnlockOfTheSameSongActivatesTheSameTimerAgain) {
  unlock(5);
  s.frames(wait_frames);
  songs[5].timer->set_active(false);  // as the countdown's end leaves it
  songs[5].lock->set_active(true);

  unlock(5);
  EXPECT_EQ(states(), "3L- 5-- 7L- ");
  s.frames(wait_frames);
  EXPECT_EQ(states(), "3L- 5-T 7L- ");
}

TEST_F(UnlockRoadTest, ARequestThatNamesNoSlotShowsTheVideoAndEndsInUnknownValue) {
  struct Row {
    const char* name;
    std::function<void()> press;
  };
  const std::vector<Row> rows = {
      {"Playlist1 from a fresh start", [&] { s.call(*playlist, "Play_video"); }},  // slot 0
      {"slot 34", [&] { press(34); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    s.sdk.rewarded().finish_loading();
    row.press();
    EXPECT_EQ(s.sdk.count_calls("rewarded show"), 1u);
    s.sdk.rewarded().raise_rewarded({"coins", 10.0});
    s.frames(1);
    // The last line is the lock-button registry's own for a number that names no slot.
    EXPECT_EQ(s.take_log(), (Lines{"video show", reward_line, "full screen ad not loaded"}));

    s.frames(wait_frames - 1);
    EXPECT_TRUE(s.t.out.empty());
    s.frames(1);
    EXPECT_EQ(std::exchange(s.t.out, {}), Lines{"Unknown value"});  // not the log
    EXPECT_EQ(states(), "3L- 5L- 7L- ");
    EXPECT_TRUE(s.take_log().empty());
    s.sdk.calls.clear();
  }
}

TEST_F(UnlockRoadTest, RewardAmountIsWrittenInTheGeneralFormat) {
  struct Row {
    double amount;
    std::string text;
  };
  for (const Row& row : {Row{10.0, "10"}, Row{2.5, "2.5"}, Row{0.1 + 0.2, "0.3"}, Row{-1.0, "-1"},
                         Row{1234567.125, "1234567.125"}}) {
    SCOPED_TRACE(row.text);
    press(5);
    s.take_log();
    s.sdk.rewarded().raise_rewarded({"gems", row.amount});
    s.frames(1);
    ASSERT_FALSE(s.t.log.empty());
    EXPECT_EQ(s.t.log.front(),
              "HandleRewardBasedVideoRewarded event received for " + row.text + " gems");
  }
}

TEST(RewardLineTest, AmountFollowsTheDevicesNumberFormat) {
  test::AdScene s(NumberFormat{"-", ","});
  s.start();
  s.sdk.rewarded().raise_rewarded({"gems", -2.5});
  s.frames(1);
  ASSERT_FALSE(s.t.log.empty());
  EXPECT_EQ(s.t.log.front(), "HandleRewardBasedVideoRewarded event received for -2,5 gems");
}

TEST_F(UnlockRoadTest, RoutineOfADestroyedManagerNeverActs) {
  unlock(5);
  s.frames(5 * frames_per_second);
  s.t.world().destroy(*s.manager);
  s.frames(wait_frames);
  EXPECT_EQ(states(), "3L- 5-- 7L- ");
  EXPECT_TRUE(s.t.out.empty());
}

TEST_F(UnlockRoadTest, RewardAfterTheManagerIsGoneIsNotHandled) {
  press(5);
  s.sdk.rewarded().raise_rewarded({"coins", 10.0});
  s.t.world().destroy(*s.manager);  // before the next frame hands the reward over
  s.take_log();
  s.frames(1);
  EXPECT_TRUE(s.t.log.empty());
  EXPECT_EQ(states(), "3L- 5L- 7L- ");
}

TEST_F(UnlockRoadTest, MissingRegistriesAreMissingReferences) {
  SceneObject& lock9 = s.t.object("Lock9");
  buttons->playvideo_button9 = ref_to(lock9);  // a lock button, but no timer holder UImanager9
  unlock(9);
  EXPECT_FALSE(lock9.active_self());
  s.frames(wait_frames);
  EXPECT_EQ(s.t.log.back(), "Error: Admanager on Ads: 'UImanager9.instance' is not set");

  s.t.world().destroy(*buttons);
  s.sdk.calls.clear();
  s.take_log();
  s.sdk.rewarded().raise_rewarded({"coins", 10.0});
  s.frames(1);
  EXPECT_EQ(s.take_log(),
            (Lines{reward_line, "Error: Admanager on Ads: 'video_button.instance' is not set"}));
  EXPECT_TRUE(s.sdk.calls.empty());  // the rest of the handler was skipped
}

}  // namespace
}  // namespace bv
