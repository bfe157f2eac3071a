// The ad manager against the simulated network, whose worker thread completes loads and raises
// every event, synced at the start of each frame: the unlock road, the cadence's full-screen ad
// and a lost network, end to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/admanager.h"
#include "ads/playvideo.h"
#include "ads/register_ads.h"
#include "ads/songlistlauncher.h"
#include "sim/sim_ad_network.h"
#include "tests/support/ad_scene.h"
#include "tests/support/test_runtime.h"
#include "unlock/register_unlock.h"
#include "unlock/timer_holder.h"
#include "unlock/video_button.h"

namespace bv {
namespace {

using Lines = std::vector<std::string>;

constexpr float frame_seconds = test::ad_frame_seconds;

// Latency 0: a load completes in the next frame.
class SimNetworkTest : public ::testing::Test {
 protected:
  SimNetworkTest() {
    register_ads(t.registry());
    register_unlock(t.registry());
    t.runtime().set_ad_sdk(network);
    t.runtime().add_frame_listener(network);
    manager = &t.add<Admanager>(t.object("Ads"));
  }

  void frames(int count) { t.frames(count, frame_seconds); }

  SimAdNetwork network{NetworkSettings{.latency_seconds = 0.0}};
  test::TestRuntime t{test::options_with_ad_settings()};
  Admanager* manager = nullptr;
};

TEST_F(SimNetworkTest, RewardedVideoUnlocksTheSongAndStartsItsTimerTenSecondsLater) {
  SceneObject& song = t.object("Song5");
  SceneObject& lock = t.object("Lock", &song);
  SceneObject& timer = t.object("Timer", &song, false);
  t.add<video_button>(t.object("Buttons")).playvideo_button5 = ref_to(lock);
  t.add<UImanager5>(song).timer = ref_to(timer);
  playvideo& control = t.add<playvideo>(t.object("Controls"));
  frames(2);  // set up, then loaded
  ASSERT_TRUE(network.rewarded_loaded());

  control.Play_video(5);
  frames(1);
  EXPECT_EQ(network.showing(), "rewarded");
  EXPECT_TRUE(network.user_reward());
  frames(1);
  EXPECT_FALSE(lock.active_self());
  EXPECT_TRUE(network.user_close());
  frames(1);
  EXPECT_EQ(t.log,
            (Lines{"video show", "HandleRewardBasedVideoRewarded event received for 10 coins",
                   "HandleRewardBasedVideoClosed event received"}));
  // One load at the start, one after the reward, one after the close.
  EXPECT_EQ(network.snapshot().record.request_count(AdFormat::rewarded), 3);

  frames(10 * 4 - 2);
  EXPECT_FALSE(timer.active_self());
  frames(1);  // 10 seconds after the reward's frame
  EXPECT_TRUE(timer.active_self());
}

TEST_F(SimNetworkTest, ThirdBackHomeShowsTheAdAndItsCloseBringsTheSongListBack) {
  SceneObject& song_list = t.object("SongList");
  SongListLauncher& launcher = t.add<SongListLauncher>(song_list);
  frames(2);
  for (int i = 0; i < 3; ++i) {
    song_list.set_active(false);
    launcher.backHome();
  }
  EXPECT_FALSE(song_list.active_self());
  frames(1);
  EXPECT_EQ(network.showing(), "fullscreen");
  EXPECT_FALSE(Admanager::isIntersClosed.get());  // opening came

  EXPECT_TRUE(network.user_close());
  frames(1);
  EXPECT_TRUE(song_list.active_self());
  EXPECT_TRUE(Admanager::isIntersClosed.get());
  EXPECT_EQ(network.snapshot().record.request_count(AdFormat::fullscreen), 2);
}

TEST_F(SimNetworkTest, NoNetworkEachRewardedFailureLogsAndLoadsAgainOnce) {
  network.set_online(false);
  frames(1 + 3);
  EXPECT_EQ(t.log, Lines(3,
                         "HandleRewardBasedVideoFailedToLoad event received with message: "
                         "Network error"));
  EXPECT_EQ(network.snapshot().record.request_count(AdFormat::rewarded), 1 + 3);
}

}  // namespace
}  // namespace bv
