/*
 * Drives a simulated ad network frame by frame and checks when loads complete, which events reach
 * subscribers and what the network records. Loads, shows and user actions are asked for mostly on
 * the test thread and change the screen state at once, while their events arrive on the network's
 * worker inside a later on_frame_start. EventLog stamps each event with the number of the frame
 * that delivered it, so "2 fs.opening" means the second frame. The fixture raises that number
 * before it starts the frame, and tests read the log only once the frame has returned.
 */
#include "sim/sim_ad_network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One raised event as a subscriber saw it.
struct Arrival {
  std::string event;
  // Copied from EventLog::frame when the event arrives; stays 0 when the test starts frames
  // without counting them in the log.
  int frame = 0;
  std::thread::id thread;
};

// Arrivals are written on the worker while the test waits inside on_frame_start and read after it
// returns. The log is deliberately unsynchronised: under ThreadSanitizer a frame that returned
// before its worker finished shows up as a race.
class EventLog {
 public:
  // Must be raised before on_frame_start, because handlers read it on the worker during that call.
  // Tests that drive a network of their own set it by hand.
  int frame = 0;  // frames started so far
  std::vector<Arrival> arrivals;

  void note(std::string event) {
    arrivals.push_back({std::move(event), frame, std::this_thread::get_id()});
  }

  // The handlers capture this log by pointer, so it must outlive every event the ad can still
  // raise. The name is copied into each handler and may be a temporary.
  void watch(FullScreenAd& ad, const std::string& name) {
    ad.opening.subscribe([this, name](AdSender, AdEventArgs) { note(name + ".opening"); });
    ad.closed.subscribe([this, name](AdSender, AdEventArgs) { note(name + ".closed"); });
    ad.leaving_application.subscribe(
        [this, name](AdSender, AdEventArgs) { note(name + ".leaving"); });
    ad.failed_to_load.subscribe([this, name](AdSender, const AdFailedToLoadArgs& args) {
      note(name + ".failed " + args.message);
    });
  }

  // Subscribes to no opening event, so showing a video adds no line to the timeline.
  void watch(RewardedVideo& video) {
    video.closed.subscribe([this](AdSender, AdEventArgs) { note("rv.closed"); });
    video.rewarded.subscribe([this](AdSender, const Reward& reward) {
      // std::to_string prints a floating-point amount with six decimals, which is why timelines
      // expect "gems 2.500000" for 2.5.
      note("rv.rewarded " + reward.type + " " + std::to_string(reward.amount));
    });
    video.failed_to_load.subscribe(
        [this](AdSender, const AdFailedToLoadArgs& args) { note("rv.failed " + args.message); });
  }

  // "frame event" lines, in arrival order.
  std::vector<std::string> timeline() const {
    std::vector<std::string> lines;
    for (const Arrival& arrival : arrivals) {
      lines.push_back(std::to_string(arrival.frame) + " " + arrival.event);
    }
    return lines;
  }
};

class SimAdNetworkTest : public ::testing::Test {
 protected:
  // Counts the frame first and starts it second: events delivered inside the call then carry this
  // frame's number rather than the previous one's.
  void frame_at(double frame_time) {
    ++log.frame;
    network.on_frame_start(frame_time);
  }

  // Loads, and starts a frame so the load completes (at latency 0).
  std::shared_ptr<FullScreenAd> loaded_fullscreen(const std::string& name) {
    // Uses up one frame, which shifts the frame numbers a test expects afterwards. The log
    // subscribes before the load, so a failure in that frame is recorded too. With fill off or the
    // network offline, the ad comes back not loaded.
    auto ad = network.create_fullscreen("unit-" + name);
    log.watch(*ad, name);
    ad->load(AdRequest{});
    frame_at(next_time());
    return ad;
  }
  // Also uses up one frame, and does not check the outcome: one test calls it with fill off to
  // provoke a failure.
  void load_rewarded() {
    network.rewarded_video().load(AdRequest{}, "unit-rv");
    frame_at(next_time());
  }
  // Frames lie a quarter second apart: with no frame started this gives 0.25, after the first 0.5.
  // Quarters are exact in binary, so comparisons with due times involve no rounding.
  double next_time() const { return 0.25 * (log.frame + 1); }

  EventLog log;
  SimAdNetwork network{NetworkSettings{.latency_seconds = 0.0}};  // last: joined before the log
};

// --- timing ---

TEST_F(SimAdNetworkTest, LoadCompletesInFirstFrameAtLeastLatencyAfterItsFrameTime) {
  // A load is due at the last frame time, or 0 if there was none, plus the latency. It completes
  // in the first frame whose time has reached that.
  struct Row {
    const char* name;
    double latency_seconds;
    std::optional<double> frame_before_load;
    double step_seconds;
    int expected_frame;  // counted from the load
  };
  // In the third row the load is due at 1.0 + 0.5 = 1.5. Frames come at 1.1875, 1.375 and 1.5625,
  // so the third is the first to reach it. In the last row 2.0 seconds at 64 frames a second make
  // 128 frames.
  const std::vector<Row> rows = {
      {"before any frame counts from 0", 0.5, std::nullopt, 0.25, 2},
      {"frame time equal to due time is due", 0.5, 1.0, 0.25, 2},
      {"counts from the last frame time", 0.5, 1.0, 0.1875, 3},
      {"zero latency: the next frame", 0.0, 2.0, 1.0 / 64, 1},
      {"zero latency before any frame, frame at time 0", 0.0, std::nullopt, 0.0, 1},
      {"shorter than a frame", 0.001, 1.0, 1.0 / 64, 1},
      {"many frames", 2.0, 3.0, 1.0 / 64, 128},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SimAdNetwork sim{NetworkSettings{.latency_seconds = row.latency_seconds}};
    if (row.frame_before_load) {
      sim.on_frame_start(*row.frame_before_load);
    }
    auto filled = sim.create_fullscreen("unit");
    RewardedVideo& video = sim.rewarded_video();
    filled->load(AdRequest{});
    video.load(AdRequest{}, "unit");
    // Switched off only after the first two loads were asked for, so those still fill and the next
    // one fails. All three have the same due time, which lets one loop time success and failure
    // together.
    sim.set_fill(false);
    auto unfilled = sim.create_fullscreen("unit");
    int failed_in_frame = 0;
    int frame = 0;
    // Runs on the worker during on_frame_start, while the loop below is waiting, so frame holds
    // the number of the frame being started.
    unfilled->failed_to_load.subscribe(
        [&](AdSender, const AdFailedToLoadArgs&) { failed_in_frame = frame; });
    unfilled->load(AdRequest{});
    EXPECT_FALSE(filled->is_loaded()) << "never synchronously";

    const double start = row.frame_before_load.value_or(0.0);
    int loaded_in_frame = 0;
    // Allows two frames more than expected, so that a slightly late load is reported with its real
    // frame instead of 0. The loop ends at the first loaded frame; a failure that came later than
    // the load would leave failed_in_frame at 0.
    for (frame = 1; frame <= row.expected_frame + 2 && loaded_in_frame == 0; ++frame) {
      sim.on_frame_start(start + row.step_seconds * frame);
      // Checked in every frame, so neither format may complete ahead of the other.
      EXPECT_EQ(filled->is_loaded(), video.is_loaded());
      if (filled->is_loaded()) {
        loaded_in_frame = frame;
      }
    }
    EXPECT_EQ(loaded_in_frame, row.expected_frame);
    EXPECT_EQ(failed_in_frame, row.expected_frame);
  }
}

TEST_F(SimAdNetworkTest, DueItemsOfOneFrameRunInDueTimeThenArrivalOrder) {
  network.set_fill(false);
  std::vector<std::shared_ptr<FullScreenAd>> ads;
  for (const auto& [name, latency] : std::vector<std::pair<std::string, double>>{
           {"slow1", 0.5}, {"fast", 0.25}, {"slow2", 0.5}}) {
    // Takes effect for the load just below; loads already asked for keep their due times.
    network.set_latency(latency);
    ads.push_back(network.create_fullscreen(name));
    log.watch(*ads.back(), name);
    ads.back()->load(AdRequest{});
  }
  // One late frame makes all three due at once. Their due times are 0.5, 0.25 and 0.5, so "fast"
  // goes first although it was asked for second, and "slow1" precedes "slow2" because it arrived
  // earlier.
  frame_at(1.0);
  EXPECT_THAT(log.timeline(), ElementsAre("1 fast.failed No fill", "1 slow1.failed No fill",
                                          "1 slow2.failed No fill"));
}

TEST_F(SimAdNetworkTest, EveryEventArrivesOnTheWorkerThread) {
  auto fullscreen = loaded_fullscreen("fs");
  fullscreen->show();
  frame_at(next_time());
  ASSERT_TRUE(network.user_leave());
  network.rewarded_video().load(AdRequest{}, "unit-rv");
  log.watch(network.rewarded_video());
  frame_at(next_time());
  network.rewarded_video().show();
  ASSERT_TRUE(network.user_reward());
  ASSERT_TRUE(network.user_close());
  // Taking the network offline adds a failed load to the kinds of event whose thread is checked.
  network.set_online(false);
  fullscreen->load(AdRequest{});
  frame_at(next_time());

  // The five are the full-screen ad's opening and leaving, the video's reward and closing, and the
  // failed load at the end. The count is asserted first because front() needs at least one
  // arrival.
  ASSERT_EQ(log.arrivals.size(), 5u);
  const std::thread::id worker = log.arrivals.front().thread;
  EXPECT_NE(worker, std::this_thread::get_id());
  for (const Arrival& arrival : log.arrivals) {
    SCOPED_TRACE(arrival.event);
    EXPECT_EQ(arrival.thread, worker);
  }
}

// --- fill, network, latency ---

TEST_F(SimAdNetworkTest, FaultsFailEveryFormatWithTheirMessage) {
  struct Row {
    bool fill;
    bool online;
    const char* message;
  };
  // The last row has both faults at once: being offline wins over having no fill.
  for (const Row& row : std::vector<Row>{{false, true, "No fill"},
                                         {true, false, "Network error"},
                                         {false, false, "Network error"}}) {
    SCOPED_TRACE(row.message);
    EventLog events;
    SimAdNetwork sim{NetworkSettings{.fill = row.fill, .online = row.online}};
    auto fullscreen = sim.create_fullscreen("unit-fs");
    events.watch(*fullscreen, "fs");
    events.watch(sim.rewarded_video());
    auto banner = sim.create_banner("unit-banner", standard_banner_size, AdPosition::bottom);
    fullscreen->load(AdRequest{});
    sim.rewarded_video().load(AdRequest{}, "unit-rv");
    banner->load(AdRequest{});
    EXPECT_EQ(sim.banner_state(), "loading");

    // This network is driven without the fixture's frame_at, so the log's frame number is set by
    // hand.
    events.frame = 1;
    // The latency is left at its default here, so this time has to reach it for the failures to
    // arrive in this frame.
    sim.on_frame_start(0.5);
    const std::string message = row.message;
    // Only the two watched formats appear, in the order they were asked to load. The banner's
    // failure shows in its state instead, which falls from "loading" to "none".
    EXPECT_THAT(events.timeline(), ElementsAre("1 fs.failed " + message, "1 rv.failed " + message));
    EXPECT_FALSE(fullscreen->is_loaded());
    EXPECT_FALSE(sim.rewarded_video().is_loaded());
    EXPECT_EQ(sim.banner_state(), "none");
  }
}

TEST_F(SimAdNetworkTest, SwitchesApplyToLoadsAskedAfterThem) {
  network.set_latency(0.5);
  auto early = network.create_fullscreen("early");
  log.watch(*early, "early");
  // Due at 0.5, from the latency in force now. Setting the latency to 0 further down does not
  // bring it forward, so it is still not loaded after the frame at 0.25.
  early->load(AdRequest{});
  network.set_fill(false);
  network.set_latency(0.0);
  auto late = network.create_fullscreen("late");
  log.watch(*late, "late");
  late->load(AdRequest{});

  frame_at(0.25);
  EXPECT_THAT(log.timeline(), ElementsAre("1 late.failed No fill"));
  EXPECT_FALSE(early->is_loaded());
  network.set_fill(true);
  frame_at(0.5);
  EXPECT_TRUE(early->is_loaded()) << "asked while fill was on";
  EXPECT_FALSE(late->is_loaded());
}

// --- showing and the user ---

TEST_F(SimAdNetworkTest, FullScreenShowTakesTheLoadedAdOnScreenAndOpensNextFrame) {
  auto ad = network.create_fullscreen("unit-fs");
  log.watch(*ad, "fs");
  ad->show();
  frame_at(0.25);
  EXPECT_EQ(network.showing(), "none") << "a show before the load is ignored";
  EXPECT_THAT(log.arrivals, IsEmpty());

  ad->load(AdRequest{});
  frame_at(0.5);
  ASSERT_TRUE(ad->is_loaded());
  // The show uses up the loaded ad and puts it on screen at once. Only the opening event waits for
  // the next frame.
  ad->show();
  EXPECT_FALSE(ad->is_loaded());
  EXPECT_EQ(network.showing(), "fullscreen");
  EXPECT_THAT(log.arrivals, IsEmpty());
  ad->show();  // no longer loaded: ignored
  frame_at(0.75);
  EXPECT_THAT(log.timeline(), ElementsAre("3 fs.opening"));

  // Closing works the same way: the screen is empty immediately, and the closed event comes with
  // frame 4.
  ASSERT_TRUE(network.user_close());
  EXPECT_EQ(network.showing(), "none");
  frame_at(1.0);
  EXPECT_THAT(log.timeline(), ElementsAre("3 fs.opening", "4 fs.closed"));
  const AdShowRecord shows = network.snapshot().record.fullscreen_shows;
  EXPECT_EQ(shows.shown, 1);
  // The two ignored shows are the one before the load and the repeat while the ad was already on
  // screen.
  EXPECT_EQ(shows.ignored, 2);
}

TEST_F(SimAdNetworkTest, LeavingThroughTheAdRemovesItWithoutClosing) {
  auto ad = loaded_fullscreen("fs");
  ad->show();
  ASSERT_TRUE(network.user_leave());
  EXPECT_EQ(network.showing(), "none");
  // The show and the leave both happened after frame 1, so this one frame delivers both events, in
  // the order they were caused. No closed event follows.
  frame_at(next_time());
  EXPECT_THAT(log.timeline(), ElementsAre("2 fs.opening", "2 fs.leaving"));
}

TEST_F(SimAdNetworkTest, RewardedVideoEarnsRewardsWhileOnScreenUntilClosed) {
  RewardedVideo& video = network.rewarded_video();
  // The network hands out one and the same video object, so subscriptions made through one
  // reference hold for later calls too.
  EXPECT_EQ(&video, &network.rewarded_video());
  log.watch(video);
  load_rewarded();
  video.show();
  EXPECT_EQ(network.showing(), "rewarded");
  EXPECT_FALSE(video.is_loaded());

  // Called without an argument, this grants the default reward, which the timeline shows as 10
  // coins.
  ASSERT_TRUE(network.user_reward());
  ASSERT_TRUE(network.user_reward(Reward{"gems", 2.5}));
  EXPECT_EQ(network.showing(), "rewarded");
  video.load(AdRequest{}, "unit-rv");  // the next one may load while this one plays
  frame_at(next_time());
  EXPECT_THAT(log.timeline(),
              ElementsAre("2 rv.rewarded coins 10.000000", "2 rv.rewarded gems 2.500000"));
  // Refers to the video loaded while the first is still playing; the first one's loaded state
  // ended when it was shown.
  EXPECT_TRUE(video.is_loaded());
  EXPECT_EQ(network.showing(), "rewarded");

  ASSERT_TRUE(network.user_close());
  frame_at(next_time());
  EXPECT_EQ(log.timeline().back(), "3 rv.closed");
  EXPECT_EQ(network.showing(), "none");
}

TEST_F(SimAdNetworkTest, UserActionsThatMakeNoSenseAreRefused) {
  using Action = std::function<Result<>(SimAdNetwork&)>;
  const Action reward = [](SimAdNetwork& sim) { return sim.user_reward(); };
  const Action close = [](SimAdNetwork& sim) { return sim.user_close(); };
  const Action leave = [](SimAdNetwork& sim) { return sim.user_leave(); };
  struct Row {
    const char* on_screen;
    const char* action;
    // A reference to one of the named actions above, which must outlive the rows.
    const Action& act;
    std::optional<std::string> error;  // none: done
  };
  const std::vector<Row> rows = {
      {"none", "reward", reward, "no rewarded video on screen"},
      {"none", "close", close, "no ad on screen"},
      {"none", "leave", leave, "no full-screen ad on screen"},
      {"fullscreen", "reward", reward, "no rewarded video on screen"},
      {"fullscreen", "close", close, std::nullopt},
      {"fullscreen", "leave", leave, std::nullopt},
      {"rewarded", "reward", reward, std::nullopt},
      {"rewarded", "close", close, std::nullopt},
      {"rewarded", "leave", leave, "no full-screen ad on screen"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string{row.action} + " with " + row.on_screen + " on screen");
    SimAdNetwork sim{NetworkSettings{.latency_seconds = 0.0}};
    auto ad = sim.create_fullscreen("unit-fs");
    // Both formats are loaded in every row, so a refusal can only come from what is on screen, not
    // from an ad that was not ready.
    ad->load(AdRequest{});
    sim.rewarded_video().load(AdRequest{}, "unit-rv");
    sim.on_frame_start(0.25);
    if (std::string{row.on_screen} == "fullscreen") {
      ad->show();
    }
    if (std::string{row.on_screen} == "rewarded") {
      sim.rewarded_video().show();
    }
    // Stops the test if the show did not take effect, since the action's result would then say
    // nothing about this row.
    ASSERT_EQ(sim.showing(), row.on_screen);

    const Result<> done = row.act(sim);
    // The problem is read only when the action was refused; a success compares as nullopt against
    // a row without an error.
    EXPECT_EQ(done ? std::nullopt : std::optional(done.problem().what), row.error);
    if (!done) {
      EXPECT_EQ(done.problem().kind, Problem::Kind::failed);
    }
  }
}

TEST_F(SimAdNetworkTest, UserActsOnTheAdShownLast) {
  auto ad = loaded_fullscreen("fs");
  log.watch(network.rewarded_video());
  load_rewarded();
  network.rewarded_video().show();
  ad->show();
  // The video is still on screen, but beneath the full-screen ad shown after it. User actions go
  // to the top ad only, so the reward is refused.
  EXPECT_EQ(network.user_reward().problem().what, "no rewarded video on screen");
  ASSERT_TRUE(network.user_close());
  // Closing the top ad uncovers the video, and the second close then goes to that one.
  EXPECT_EQ(network.showing(), "rewarded");
  ASSERT_TRUE(network.user_close());
  frame_at(next_time());
  // All in frame 3, because loading the two ads took frames 1 and 2. The opening was caused by the
  // show, so it comes before both closings.
  EXPECT_THAT(log.timeline(), ElementsAre("3 fs.opening", "3 fs.closed", "3 rv.closed"));
}

// --- lifetime and re-entry ---

TEST_F(SimAdNetworkTest, DroppedFullScreenAdsKeepRaisingToTheirSubscribers) {
  auto shown = loaded_fullscreen("old");
  shown->show();
  // The test gives up its handle while the ad is on screen. The ad must still raise its opening
  // and, later, its closed event.
  shown.reset();
  network.set_fill(false);
  auto pending = network.create_fullscreen("pending");
  log.watch(*pending, "pending");
  pending->load(AdRequest{});
  // Dropped with its load still outstanding; the failure must reach the log all the same.
  pending.reset();
  network.set_fill(true);
  auto current = loaded_fullscreen("current");

  EXPECT_TRUE(network.fullscreen_loaded()) << "reads the latest created ad";
  // The ad on screen is still "old", as "current" was loaded but never shown. Its closed event
  // therefore arrives in frame 3, one frame after the opening and the pending ad's failure.
  ASSERT_TRUE(network.user_close());
  frame_at(next_time());
  EXPECT_THAT(log.timeline(),
              ElementsAre("2 old.opening", "2 pending.failed No fill", "3 old.closed"));
}

TEST_F(SimAdNetworkTest, SubscriberMayLoadAgainFromItsHandler) {
  network.set_fill(false);
  network.set_latency(0.5);
  auto ad = network.create_fullscreen("unit-fs");
  log.watch(*ad, "fs");
  int retries_left = 2;
  // Runs on the worker in the middle of a frame and calls back into the network, so load() has to
  // accept calls from there. Two retries after the first attempt make three requests in all.
  ad->failed_to_load.subscribe([&](AdSender, const AdFailedToLoadArgs&) {
    if (retries_left-- > 0) {
      ad->load(AdRequest{});
    }
  });
  ad->load(AdRequest{});
  // With a latency of 0.5, the first load fails at 0.5 (frame 2). Its retry is due at 1.0 (frame
  // 4) and the last at 1.5 (frame 6). Frames 7 and 8 show that nothing follows once the retries
  // are used up.
  for (int frame = 1; frame <= 8; ++frame) {
    frame_at(0.25 * frame);
  }
  EXPECT_THAT(log.timeline(),
              ElementsAre("2 fs.failed No fill", "4 fs.failed No fill", "6 fs.failed No fill"))
      << "each retry counts from the frame its handler ran in";
  EXPECT_EQ(network.snapshot().record.request_count(AdFormat::fullscreen), 3);
}

TEST_F(SimAdNetworkTest, ReloadingAtZeroLatencyWaitsForTheNextFrame) {
  RewardedVideo& video = network.rewarded_video();
  network.set_online(false);
  log.watch(video);
  // At zero latency the new load is due at the time of the very frame that runs this handler. If
  // it ran in that same frame, the handler would ask again and the frame would never end.
  video.failed_to_load.subscribe(
      [&](AdSender, const AdFailedToLoadArgs&) { video.load(AdRequest{}, "unit-rv"); });
  video.load(AdRequest{}, "unit-rv");
  frame_at(0.25);
  frame_at(0.25);  // a frame that brings no new time still is the next frame
  frame_at(0.5);
  EXPECT_THAT(log.timeline(), ElementsAre("1 rv.failed Network error", "2 rv.failed Network error",
                                          "3 rv.failed Network error"));
}

TEST_F(SimAdNetworkTest, ClosedHandlerMayAskForTheNextVideo) {
  RewardedVideo& video = network.rewarded_video();
  // Runs on the worker and both queries the network and asks it for a load. By then the video has
  // already left the screen.
  video.closed.subscribe([&](AdSender, AdEventArgs) {
    EXPECT_EQ(network.showing(), "none");
    video.load(AdRequest{}, "unit-rv");
  });
  load_rewarded();
  video.show();
  ASSERT_TRUE(network.user_close());
  frame_at(next_time());
  // The load was asked for inside the frame that has just returned, so it has to wait for the
  // following one.
  EXPECT_FALSE(video.is_loaded());
  frame_at(next_time());
  EXPECT_TRUE(video.is_loaded());
}

TEST_F(SimAdNetworkTest, RewardedReadinessFollowsLoadsShowsAndFailures) {
  RewardedVideo& video = network.rewarded_video();
  EXPECT_EQ(video.readiness(), AdReadiness::loading) << "before any load";
  load_rewarded();
  EXPECT_EQ(video.readiness(), AdReadiness::ready);
  video.show();
  EXPECT_EQ(video.readiness(), AdReadiness::loading) << "shown: the next one is not loaded";
  network.set_fill(false);
  // With fill off, the frame started in here delivers a failure, which turns readiness to
  // unavailable.
  load_rewarded();
  EXPECT_EQ(video.readiness(), AdReadiness::unavailable);
  network.set_fill(true);
  // Asking again does not bring readiness back to loading; only the outcome of the new load
  // changes it.
  video.load(AdRequest{}, "unit-rv");
  EXPECT_EQ(video.readiness(), AdReadiness::unavailable) << "until the retry completes";
  frame_at(next_time());
  EXPECT_EQ(video.readiness(), AdReadiness::ready);
  // The network's own query must agree with the video's.
  EXPECT_EQ(network.rewarded_readiness(), AdReadiness::ready);
}

TEST(SimAdNetworkLifetime, DestructionDropsPendingWorkAndDisarmsHandles) {
  EventLog log;
  // The log and this handle are declared outside the block, so both outlive the network and can be
  // used after it is gone.
  std::shared_ptr<FullScreenAd> kept;
  {
    SimAdNetwork network{NetworkSettings{.fill = false, .latency_seconds = 0.0}};
    kept = network.create_fullscreen("unit-fs");
    log.watch(*kept, "fs");
    log.watch(network.rewarded_video());
    kept->load(AdRequest{});
    // The full-screen load was asked for while fill was off and fails in the frame below; the
    // video asked for after this switch fills and can be shown.
    network.set_fill(true);
    network.rewarded_video().load(AdRequest{}, "unit-rv");
    network.on_frame_start(0.25);
    network.rewarded_video().show();
    // The reward, the close and the load after them are all left waiting for a frame that never
    // starts. Destroying the network has to discard them instead of delivering them.
    ASSERT_TRUE(network.user_reward());
    ASSERT_TRUE(network.user_close());
    kept->load(AdRequest{});
  }
  // Only the failure from the one frame that ran was delivered. It carries frame 0 because this
  // test never raises the log's frame number.
  EXPECT_THAT(log.timeline(), ElementsAre("0 fs.failed No fill"));
  EXPECT_FALSE(kept->is_loaded());
  // The handle outlived its network, so both calls must do nothing: the log still holds its single
  // arrival.
  kept->load(AdRequest{});
  kept->show();
  EXPECT_EQ(log.arrivals.size(), 1u);
}

// --- banner ---

TEST_F(SimAdNetworkTest, BannerIsVisibleOnlyOnceLoadedAndShown) {
  struct Step {
    const char* what;
    std::function<void(BannerView&)> act;
    const char* state_after;
  };
  std::shared_ptr<BannerView> banner =
      network.create_banner("unit-banner", standard_banner_size, AdPosition::bottom);
  // The steps share one banner and each starts from the state the last one left, so their order
  // matters. A finished load ends hidden here until show() is called, and a failed reload also
  // takes away the banner that was loaded before it.
  const std::vector<Step> steps = {
      {"created", [](BannerView&) {}, "none"},
      {"load", [](BannerView& view) { view.load(AdRequest{}); }, "loading"},
      {"show while loading", [](BannerView& view) { view.show(); }, "loading"},
      {"hide while loading", [](BannerView& view) { view.hide(); }, "loading"},
      {"load completes", [this](BannerView&) { frame_at(next_time()); }, "hidden"},
      {"show", [](BannerView& view) { view.show(); }, "visible"},
      {"hide", [](BannerView& view) { view.hide(); }, "hidden"},
      {"fill off, reload",
       [this](BannerView& view) {
         network.set_fill(false);
         view.load(AdRequest{});
       },
       "loading"},
      {"reload fails", [this](BannerView&) { frame_at(next_time()); }, "none"},
      {"fill on, reload",
       [this](BannerView& view) {
         network.set_fill(true);
         view.load(AdRequest{});
         frame_at(next_time());
       },
       "hidden"},
      {"show", [](BannerView& view) { view.show(); }, "visible"},
      {"load, destroy",
       [](BannerView& view) {
         // Destroys the banner while a load is outstanding. When that load's frame comes, it must
         // not bring the banner back, which the next step checks.
         view.load(AdRequest{});
         view.destroy();
       },
       "none"},
      {"pending load completes", [this](BannerView&) { frame_at(next_time()); }, "none"},
      {"show after destroy", [](BannerView& view) { view.show(); }, "none"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(*banner);
    EXPECT_EQ(network.banner_state(), step.state_after);
  }
}

TEST_F(SimAdNetworkTest, LatestCreatedBannerIsTheCurrentOne) {
  auto first = network.create_banner("unit-first", standard_banner_size, AdPosition::bottom);
  first->load(AdRequest{});
  frame_at(next_time());
  first->show();
  auto second = network.create_banner("unit-second", AdSize{728, 90}, AdPosition::bottom);
  const AdScreenState screen = network.snapshot().screen;
  // The first banner is loaded and shown, but the screen state describes the second, created later
  // and never loaded, so it reads none.
  EXPECT_EQ(screen.banner, BannerState::none);
  EXPECT_EQ(screen.banner_unit_id, "unit-second");
  EXPECT_EQ(screen.banner_size.width, 728);
}

// --- records ---

TEST_F(SimAdNetworkTest, RecordsWhatWasAskedAndWhatIsOnScreen) {
  network.initialize("sim-ad-pub-0000000000000000~0000000001");
  network.initialize("sim-ad-pub-0000000000000000~0000000002");
  auto banner = network.create_banner("unit-banner", standard_banner_size, AdPosition::bottom);
  // Both test devices must be kept, in the order they were added. The next load names only
  // "phone-c", which then replaces them as the last banner's devices.
  banner->load(AdRequestBuilder{}.add_test_device("phone-a").add_test_device("phone-b").build());
  banner->load(AdRequestBuilder{}.add_test_device("phone-c").build());
  auto ad = network.create_fullscreen("unit-fs");
  ad->load(AdRequestBuilder{}.add_test_device("phone-a").build());
  network.rewarded_video().load(AdRequest{}, "unit-rv");
  network.rewarded_video().show();  // not loaded yet: ignored
  // At zero latency this one frame completes all the loads, so the shows below count as shown and
  // not as ignored.
  frame_at(next_time());
  banner->show();
  banner->hide();
  banner->show();
  network.rewarded_video().show();
  ad->show();

  // Taken once, so that the records and the screen state checked below belong to the same moment.
  const AdNetworkSnapshot snapshot = network.snapshot();
  const AdNetworkRecord& record = snapshot.record;
  EXPECT_EQ(record.initialize_count, 2);
  EXPECT_THAT(record.app_ids, ElementsAre("sim-ad-pub-0000000000000000~0000000001",
                                          "sim-ad-pub-0000000000000000~0000000002"));
  EXPECT_EQ(record.request_count(AdFormat::banner), 2);
  EXPECT_EQ(record.request_count(AdFormat::fullscreen), 1);
  EXPECT_EQ(record.request_count(AdFormat::rewarded), 1);
  // Requests are kept in the order they were asked for: two banners, the full-screen ad at index 2
  // and the video at index 3.
  ASSERT_EQ(record.requests.size(), 4u);
  EXPECT_THAT(record.requests[0].test_devices, ElementsAre("phone-a", "phone-b"));
  EXPECT_EQ(record.requests[2].unit_id, "unit-fs");
  EXPECT_THAT(record.requests[2].test_devices, ElementsAre("phone-a"));
  EXPECT_EQ(record.requests[3].unit_id, "unit-rv");
  EXPECT_THAT(record.last_banner_test_devices, ElementsAre("phone-c"));
  // The banner was shown, hidden and shown again, which makes two shows and one hide and leaves it
  // visible.
  EXPECT_EQ(record.banner_shows.shown, 2);
  EXPECT_EQ(record.banner_hides, 1);
  EXPECT_EQ(record.rewarded_shows.shown, 1);
  EXPECT_EQ(record.rewarded_shows.ignored, 1);
  EXPECT_EQ(record.fullscreen_shows.shown, 1);

  const AdScreenState& screen = snapshot.screen;
  EXPECT_TRUE(screen.banner_visible());
  EXPECT_EQ(screen.banner_unit_id, "unit-banner");
  ASSERT_EQ(screen.on_screen.size(), 2u);
  // Ads on screen are listed in the order they were shown, and showing() reports the last of them,
  // here the full-screen ad.
  EXPECT_EQ(screen.on_screen[0].unit_id, "unit-rv");
  EXPECT_EQ(screen.on_screen[1].unit_id, "unit-fs");
  EXPECT_EQ(screen.showing(), AdOnScreen::fullscreen);

  banner->destroy();
  // Needs a new snapshot, because the one above was taken before the banner was destroyed.
  EXPECT_EQ(network.snapshot().record.banner_destroys, 1);
  EXPECT_EQ(network.banner_state(), "none");
}

}  // namespace
}  // namespace bv
