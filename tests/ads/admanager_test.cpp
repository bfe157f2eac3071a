// The ad manager against a fake SDK whose events come from another thread: its setup sequences,
// the banner, the full-screen ads and their handlers, the rewarded video's handlers, and what a
// reloaded scene or a missing network do to them.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/admanager.h"
#include "ads/songlistlauncher.h"
#include "tests/support/ad_scene.h"
#include "unlock/video_button.h"

namespace bv {
namespace {

using Lines = std::vector<std::string>;

const AdSettings ids = test::test_ad_settings();

// --- Setup ------------------------------------------------------------------------------------

TEST(AdmanagerSetupTest, CreationInitialisesAndTheFirstFrameSetsUpTheThreeAdsInOrder) {
  test::AdScene s;
  EXPECT_EQ(s.sdk.take_calls(), Lines{"initialize " + ids.app_id});
  EXPECT_EQ(test::AdScene::field(*s.manager, "appiD"), ids.app_id);  // before the first frame
  EXPECT_EQ(test::AdScene::field(*s.manager, "banneriD"), ids.banner_unit);
  EXPECT_EQ(test::AdScene::field(*s.manager, "fullscreenid"), ids.fullscreen_unit);
  EXPECT_EQ(test::AdScene::field(*s.manager, "rewardid"), ids.rewarded_unit);

  s.frames(1);
  // Only the banner's request names the test device.
  EXPECT_EQ(
      s.sdk.take_calls(),
      (Lines{"initialize " + ids.app_id, "banner 1 create " + ids.banner_unit + " 320x50 bottom",
             "banner 1 load [" + ids.test_device + "]",
             "fullscreen 1 create " + ids.fullscreen_unit, "fullscreen 1 load []",
             "rewarded load " + ids.rewarded_unit + " []"}));
  RewardedVideo& video = s.sdk.rewarded();
  EXPECT_EQ(video.failed_to_load.subscriber_count(), 1u);
  EXPECT_EQ(video.rewarded.subscriber_count(), 1u);
  EXPECT_EQ(video.closed.subscriber_count(), 1u);
  FullScreenAd& ad = s.sdk.fullscreen(1);
  EXPECT_EQ(ad.closed.subscriber_count() + ad.opening.subscriber_count() +
                ad.failed_to_load.subscriber_count() + ad.leaving_application.subscriber_count(),
            4u);
  EXPECT_TRUE(s.t.log.empty());
}

TEST(AdmanagerSetupTest, SecondManagerInitialisesThenDestroysItselfAndRequestsNothing) {
  test::AdScene s;
  Admanager& second = s.t.add<Admanager>(s.t.object("MoreAds"));
  EXPECT_TRUE(second.is_destroyed());
  EXPECT_EQ(Admanager::instance.get(), s.manager);
  EXPECT_EQ(s.sdk.take_calls(), (Lines{"initialize " + ids.app_id, "initialize " + ids.app_id}));

  s.frames(2);
  EXPECT_EQ(s.sdk.count_calls("initialize " + ids.app_id), 1u);
  EXPECT_EQ(s.sdk.fullscreen_count(), 1u);
  EXPECT_EQ(s.sdk.rewarded().rewarded.subscriber_count(), 1u);
}

TEST(AdmanagerSetupTest, ReloadedSceneRegistersAgainAndHandlesOneRewardOnce) {
  test::AdScene s;
  SceneObject& lock = s.t.object("Lock5");
  video_button& buttons = s.t.add<video_button>(s.t.object("Buttons"));
  buttons.playvideo_button5 = ref_to(lock);
  s.start();

  // What a scene load does to the ad manager: its object goes, the new scene brings a new one.
  s.t.world().destroy(*s.t.world().find("Ads"));
  Admanager& reloaded = s.t.add<Admanager>(s.t.object("Ads"));
  EXPECT_EQ(Admanager::instance.get(), &reloaded);  // the slot held a destroyed manager
  reloaded.videoNumber = 5;
  s.frames(1);
  EXPECT_EQ(s.sdk.rewarded().rewarded.subscriber_count(), 2u);  // beside the old manager's
  s.sdk.calls.clear();

  s.sdk.rewarded().raise_rewarded({"coins", 10.0});
  s.frames(1);
  EXPECT_EQ(s.take_log(), Lines{"HandleRewardBasedVideoRewarded event received for 10 coins"});
  EXPECT_FALSE(lock.active_self());
  EXPECT_EQ(s.sdk.take_calls(), Lines{"rewarded load " + ids.rewarded_unit + " []"});

  s.sdk.rewarded().raise_closed();
  s.frames(1);
  EXPECT_EQ(s.take_log(), Lines{"HandleRewardBasedVideoClosed event received"});
}

// --- Banner -----------------------------------------------------------------------------------

TEST(AdmanagerBannerTest, HideBeforeAnyShowReplacesTheBannerAndShowShowsTheNewOne) {
  test::AdScene s;
  s.start();
  s.manager->hidebanner();
  EXPECT_EQ(s.sdk.take_calls(), (Lines{"banner 1 hide", "banner 1 destroy",
                                       "banner 2 create " + ids.banner_unit + " 320x50 bottom",
                                       "banner 2 load [" + ids.test_device + "]"}));
  s.manager->showbanner();
  s.manager->showbanner();  // shown again: asked again, nothing else
  EXPECT_EQ(s.sdk.take_calls(), (Lines{"banner 2 show", "banner 2 show"}));
}

TEST(AdmanagerBannerTest, BannerCommandBeforeTheFirstFrameIsAMissingReference) {
  test::AdScene s;
  s.call(*s.manager, "showbanner");
  EXPECT_EQ(s.take_log(), Lines{"Error: Admanager on Ads: 'bannerview' is not set"});
  EXPECT_EQ(s.sdk.take_calls(), Lines{"initialize " + ids.app_id});
}

// --- Full-screen ads --------------------------------------------------------------------------

// The song list has had its first frame (so it is SongListLauncher.gameObjectVar) and is off
// screen, as when a pad screen is up or an ad covers it.
class AdmanagerFullScreenTest : public ::testing::Test {
 protected:
  AdmanagerFullScreenTest() {
    s.t.add<SongListLauncher>(song_list);
    s.start();
    song_list.set_active(false);
  }

  test::AdScene s;
  SceneObject& song_list = s.t.object("SongList");
};

TEST_F(AdmanagerFullScreenTest, HandlersRunOnTheMainLoopInTheNextFrameInArrivalOrder) {
  enum class Kind { opening, closed, failed, leaving };
  struct Row {
    const char* name;
    std::vector<Kind> events;
    bool closed_after;
    bool song_list_back;
  };
  const std::vector<Row> rows = {
      {"opening", {Kind::opening}, false, false},
      {"closed", {Kind::closed}, true, true},
      {"failed to load", {Kind::failed}, true, true},
      {"leaving the app", {Kind::leaving}, true, true},
      {"opening then closed", {Kind::opening, Kind::closed}, true, true},
      {"closed then opening", {Kind::closed, Kind::opening}, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    song_list.set_active(false);
    Admanager::isIntersClosed = !row.closed_after;
    test::FakeAdSdk::FullScreen& ad = s.sdk.fullscreen(1);
    for (Kind kind : row.events) {
      if (kind == Kind::opening) ad.raise_opening();
      if (kind == Kind::closed) ad.raise_closed();
      if (kind == Kind::failed) ad.raise_failed_to_load("No fill");
      if (kind == Kind::leaving) ad.raise_leaving_application();
    }
    EXPECT_NE(Admanager::isIntersClosed.get(), row.closed_after);  // nothing ran on the SDK thread
    EXPECT_FALSE(song_list.active_self());

    s.frames(1);
    EXPECT_EQ(Admanager::isIntersClosed.get(), row.closed_after);
    EXPECT_EQ(song_list.active_self(), row.song_list_back);
  }
  EXPECT_TRUE(s.t.log.empty());
  EXPECT_EQ(s.sdk.fullscreen_count(), 1u);  // no handler requests a new ad
}

TEST_F(AdmanagerFullScreenTest, ShownAdClosedAfterANewerOneIsRequestedBringsTheSongListBack) {
  s.sdk.fullscreen(1).finish_loading();
  s.manager->showfullscreenad();
  EXPECT_EQ(s.sdk.take_calls(),
            (Lines{"fullscreen 1 show", "fullscreen 2 create " + ids.fullscreen_unit,
                   "fullscreen 2 load []"}));
  s.sdk.fullscreen(1).raise_opening();
  s.frames(1);
  EXPECT_FALSE(Admanager::isIntersClosed.get());

  s.sdk.fullscreen(1).raise_closed();  // the manager names ad 2 by now
  s.frames(1);
  EXPECT_TRUE(song_list.active_self());
  EXPECT_TRUE(Admanager::isIntersClosed.get());
  EXPECT_TRUE(s.t.log.empty());
}

TEST_F(AdmanagerFullScreenTest,
       ThreeShowsWithNothingLoadedLogThreeTimesAndAnyFailureBringsTheList) {
  for (int i = 0; i < 3; ++i) s.manager->showfullscreenad();
  EXPECT_EQ(s.take_log(), Lines(3, "full screen ad not loaded"));
  EXPECT_EQ(s.sdk.fullscreen_count(), 4u);
  EXPECT_EQ(s.sdk.count_calls("fullscreen 4 load []"), 1u);

  s.sdk.fullscreen(2).raise_failed_to_load("No fill");  // an older ad, still subscribed
  s.frames(1);
  EXPECT_TRUE(song_list.active_self());
  EXPECT_EQ(s.sdk.fullscreen_count(), 4u);
}

TEST_F(AdmanagerFullScreenTest, FailingFirstAdBringsTheSongListBackAndRequestsNothing) {
  s.sdk.fullscreen(1).raise_failed_to_load("No fill");
  s.frames(1);
  EXPECT_TRUE(song_list.active_self());
  EXPECT_TRUE(Admanager::isIntersClosed.get());
  EXPECT_TRUE(s.sdk.calls.empty());
  EXPECT_TRUE(s.t.log.empty());
}

TEST_F(AdmanagerFullScreenTest, HandlersOfADestroyedManagerDoNotRun) {
  s.sdk.fullscreen(1).raise_closed();
  s.t.world().destroy(*s.manager);  // between the SDK's callback and the next frame
  s.frames(1);
  EXPECT_FALSE(song_list.active_self());
  EXPECT_FALSE(Admanager::isIntersClosed.get());
  EXPECT_TRUE(s.t.log.empty());
}

TEST(AdmanagerFullScreenNoListTest, HandlerWithNoSongListHasNothingToBringBack) {
  test::AdScene s;
  s.start();
  s.sdk.fullscreen(1).raise_closed();
  s.frames(1);
  EXPECT_TRUE(Admanager::isIntersClosed.get());
  EXPECT_TRUE(s.t.log.empty());
}

// --- Rewarded video ---------------------------------------------------------------------------

TEST(AdmanagerRewardedTest, ShowShowsALoadedVideoAndOtherwiseOnlyLogs) {
  test::AdScene s;
  s.start();
  s.manager->Showrewardad();
  EXPECT_EQ(s.take_log(), Lines{"rewarded ad not laoded"});
  EXPECT_TRUE(s.sdk.calls.empty());  // no load is asked for here

  s.sdk.rewarded().finish_loading();
  s.manager->Showrewardad();
  EXPECT_EQ(s.sdk.take_calls(), Lines{"rewarded show"});
  EXPECT_TRUE(s.t.log.empty());
}

TEST(AdmanagerRewardedTest, FailureAndCloseEachLogAndLoadAgain) {
  test::AdScene s;
  s.start();
  s.sdk.rewarded().raise_failed_to_load("No fill");
  s.sdk.rewarded().raise_closed();
  s.frames(1);
  EXPECT_EQ(s.take_log(),
            (Lines{"HandleRewardBasedVideoFailedToLoad event received with message: No fill",
                   "HandleRewardBasedVideoClosed event received"}));
  EXPECT_EQ(s.sdk.count_calls("rewarded load " + ids.rewarded_unit + " []"), 2u);
}

TEST(AdmanagerRewardedTest, EventsRaisedWhileFramesRunAreAllHandledInArrivalOrder) {
  test::AdScene s;
  s.start();
  constexpr int events = 200;
  RewardedVideo& video = s.sdk.rewarded();
  std::thread sdk_thread([&video] {
    for (int i = 0; i < events; ++i) video.failed_to_load.raise(AdSender{0}, {std::to_string(i)});
  });
  s.frames(20);  // the main loop runs frames while the SDK's thread posts
  sdk_thread.join();
  s.frames(1);  // whatever came after the last of those frames

  Lines expected;
  for (int i = 0; i < events; ++i) {
    expected.push_back("HandleRewardBasedVideoFailedToLoad event received with message: " +
                       std::to_string(i));
  }
  EXPECT_EQ(s.take_log(), expected);
  EXPECT_EQ(s.sdk.calls.size(), static_cast<std::size_t>(events));
}

TEST(AdmanagerRewardedTest, NoNetworkEachFailureLogsAndLoadsAgainOncePerFrame) {
  test::AdScene s;
  s.t.add<SongListLauncher>(s.t.object("SongList"));
  s.sdk.fail_every_load("Network error");
  s.start();
  s.t.world().find("SongList")->set_active(false);

  constexpr int frames = 5;
  s.frames(frames);
  EXPECT_EQ(s.take_log(), Lines(frames,
                                "HandleRewardBasedVideoFailedToLoad event received with message: "
                                "Network error"));
  // One new load per failure, no more: each frame fails the one load the last frame asked for.
  EXPECT_EQ(s.sdk.take_calls(), Lines(frames, "rewarded load " + ids.rewarded_unit + " []"));
  // The full-screen ad failed once; it is not requested again until the next show.
  EXPECT_TRUE(s.t.world().find("SongList")->active_self());
  EXPECT_EQ(s.sdk.fullscreen_count(), 1u);
}

}  // namespace
}  // namespace bv
