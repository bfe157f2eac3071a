// The interstitial cadence: backHome and the pad screen's deactivation count into
// Admanager.counter, and every third event asks the ad manager for the full-screen ad.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ads/admanager.h"
#include "ads/lauchpaddynamic.h"
#include "ads/mainlist.h"
#include "ads/songlistlauncher.h"
#include "tests/support/ad_scene.h"

namespace bv {
namespace {

using Lines = std::vector<std::string>;

// Both counting places log this text followed by the counter as read before the event changes it,
// so an event at 2 logs "2" although the counter ends at 0.
const std::string cadence = "OnSceneLoaded:************** ";

enum class CountingEvent { back_home, pad_screen_deactivated };

// The song list and a pad screen, both past their first frame; the song list is off screen, as
// it is while a pad screen is up.
class CadenceTest : public ::testing::Test {
 protected:
  // The launcher needs its first frame with the song list active, because that is when it takes
  // SongListLauncher.gameObjectVar. The list is therefore switched off only after start(), and a
  // test that later finds it active knows the code under test brought it back.
  CadenceTest() {
    launcher = &s.t.add<SongListLauncher>(song_list);
    s.t.add<LauchpadDynamic>(pads);
    s.start();
    song_list.set_active(false);
  }

  // Makes exactly one counting event. Back home is a direct call on the launcher, while the pad
  // screen has to be switched on first, since it is off between events and only the change from on
  // to off counts.
  void count(CountingEvent event) {
    if (event == CountingEvent::back_home) {
      launcher->backHome();
    } else {
      pads.set_active(true);
      pads.set_active(false);
    }
  }
  std::int32_t counter() const { return Admanager::counter; }

  // Declared before the objects below, whose initialisers create them through s.t; members are
  // initialised in declaration order.
  test::AdScene s;
  SceneObject& song_list = s.t.object("SongList");
  SceneObject& pads = s.t.object("Pads", nullptr, false);
  SongListLauncher* launcher = nullptr;
};

// One row of the cadence table; the row at 2 is told twice, with and without a loaded ad.
struct CadenceRow {
  const char* name;
  // The value put into Admanager.counter before the event, so a row needs no earlier events to
  // reach it.
  std::int32_t counter_read;
  CountingEvent event;
  bool ad_loaded;
  Lines log;
  std::int32_t counter_after;
  // True only in the rows that start at 2. Asking is separate from showing: without a loaded ad
  // the request still goes out and ends in a log line.
  bool ad_asked;
  // Whether the event itself switched the song list on. Back home does so unless a loaded ad is
  // shown in its place, and the pad screen leaves the list alone in every row.
  bool song_list_activated;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CadenceRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const CadenceRow& row, std::ostream* out) {
  *out << row.name;
}

class CadenceTableTest : public CadenceTest, public ::testing::WithParamInterface<CadenceRow> {};

// Each row runs on a fresh fixture. For BackHomeAt2NotLoaded the counter is set to 2 and the event
// logs "2" and the not-loaded line, resets the counter to 0, requests ad 2 without showing ad 1,
// and brings the song list back.
TEST_P(CadenceTableTest, CountingEventMovesTheCounterByTheTable) {
  const CadenceRow& row = GetParam();
  Admanager::counter = row.counter_read;
  if (row.ad_loaded) s.sdk.fullscreen(1).finish_loading();
  // Leaves only the calls the event makes for the count below.
  s.sdk.calls.clear();

  count(row.event);
  EXPECT_EQ(s.t.log, row.log);
  EXPECT_EQ(counter(), row.counter_after);
  // An ad asked for means the next one is requested, shown or not.
  EXPECT_EQ(s.sdk.fullscreen_count(), row.ad_asked ? 2u : 1u);
  EXPECT_EQ(s.sdk.count_calls("fullscreen 1 show"), row.ad_asked && row.ad_loaded ? 1u : 0u);
  EXPECT_EQ(song_list.active_self(), row.song_list_activated);
}

const std::string not_loaded = "full screen ad not loaded";

// The last argument turns each row's name into part of the test name, so names must be unique and
// hold only letters, digits and underscores. The logs differ by place: back home logs only at 2,
// the pad screen at every count.
INSTANTIATE_TEST_SUITE_P(
    Rows, CadenceTableTest,
    ::testing::Values(
        CadenceRow{"BackHomeAt0", 0, CountingEvent::back_home, true, {}, 1, false, true},
        CadenceRow{"BackHomeAt1", 1, CountingEvent::back_home, true, {}, 2, false, true},
        CadenceRow{"BackHomeAt2Loaded",
                   2,
                   CountingEvent::back_home,
                   true,
                   {cadence + "2"},
                   0,
                   true,
                   false},
        CadenceRow{"BackHomeAt2NotLoaded",
                   2,
                   CountingEvent::back_home,
                   false,
                   {cadence + "2", not_loaded},
                   0,
                   true,
                   true},
        CadenceRow{"PadsAt0",
                   0,
                   CountingEvent::pad_screen_deactivated,
                   true,
                   {cadence + "0"},
                   1,
                   false,
                   false},
        CadenceRow{"PadsAt1",
                   1,
                   CountingEvent::pad_screen_deactivated,
                   true,
                   {cadence + "1"},
                   2,
                   false,
                   false},
        CadenceRow{"PadsAt2Loaded",
                   2,
                   CountingEvent::pad_screen_deactivated,
                   true,
                   {cadence + "2"},
                   0,
                   true,
                   false},
        CadenceRow{"PadsAt2NotLoaded",
                   2,
                   CountingEvent::pad_screen_deactivated,
                   false,
                   {cadence + "2", not_loaded},
                   0,
                   true,
                   false}),
    [](const ::testing::TestParamInfo<CadenceRow>& row) { return std::string(row.param.name); });

// The first two calls move the counter to 1 and 2 and activate the list; the third finds 2, shows
// the ad and leaves the list off until the ad closes.
TEST_F(CadenceTest, ThirdBackHomeShowsTheAdAndTheSongListComesBackWhenItCloses) {
  s.sdk.fullscreen(1).finish_loading();
  std::vector<bool> song_list_after;
  for (int i = 0; i < 3; ++i) {
    song_list.set_active(false);  // the user went on to a song in between
    count(CountingEvent::back_home);
    song_list_after.push_back(song_list.active_self());
  }
  EXPECT_EQ(song_list_after, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(s.take_log(), Lines{cadence + "2"});
  EXPECT_EQ(s.sdk.count_calls("fullscreen 1 show"), 1u);

  s.sdk.fullscreen(1).raise_closed();
  // The closed event is only queued when raised; its handler runs in this frame.
  s.frames(1);
  EXPECT_TRUE(song_list.active_self());
}

// No ad is loaded here, so the third event asks in vain, yet the counter still returns to 0 and
// the next request comes three events later. The pad screen logs the 1, 0, 1 and 2 it reads, and
// back home adds only the 2 of the third event.
TEST_F(CadenceTest, BothPlacesCountIntoOneSequenceAndAMissedChanceIsNotCarriedOver) {
  const std::vector<CountingEvent> events = {CountingEvent::back_home,
                                             CountingEvent::pad_screen_deactivated,
                                             CountingEvent::back_home,
                                             CountingEvent::pad_screen_deactivated,
                                             CountingEvent::pad_screen_deactivated,
                                             CountingEvent::pad_screen_deactivated};
  std::vector<std::int32_t> counters;
  for (CountingEvent event : events) {
    count(event);
    counters.push_back(counter());
  }
  EXPECT_EQ(counters, (std::vector<std::int32_t>{1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(s.take_log(),
            (Lines{cadence + "1", cadence + "2", "full screen ad not loaded", cadence + "0",
                   cadence + "1", cadence + "2", "full screen ad not loaded"}));
}

// The cadence line is logged before the manager is needed and the counter is reset only after it,
// so the failed call leaves the counter at 2.
TEST_F(CadenceTest, CountingEventAtTwoWithNoAdManagerIsAMissingReference) {
  s.t.world().destroy(*s.manager);
  Admanager::counter = 2;
  s.call(*launcher, "backHome");
  EXPECT_EQ(s.take_log(), (Lines{cadence + "2",
                                 "Error: SongListLauncher on SongList: 'Admanager.instance' is "
                                 "not set"}));
  EXPECT_EQ(counter(), 2);
}

// The first instance keeps the slot, and the duplicate is already destroyed when add returns, with
// no frame run.
TEST(LauchpadDynamicTest, SecondOneDestroysItselfAndTheFirstStaysRegistered) {
  test::AdScene s;
  SceneObject& pads = s.t.object("Pads");
  LauchpadDynamic& first = s.t.add<LauchpadDynamic>(pads);
  LauchpadDynamic& second = s.t.add<LauchpadDynamic>(s.t.object("MorePads"));
  EXPECT_TRUE(second.is_destroyed());
  EXPECT_EQ(LauchpadDynamic::instance.get(), &first);

  s.t.world().find("MorePads")->set_active(false);  // a destroyed component does not count
  EXPECT_EQ(Admanager::counter.get(), 0);
}

// Here the latest wins, unlike the ad manager's slot. The second object starts inactive, so
// start() gives a first frame to the first one only; activating the other and running a frame
// moves the slot.
TEST(SongListLauncherTest, EachOnePastItsFirstFrameTakesTheSlot) {
  test::AdScene s;
  SceneObject& first = s.t.object("First");
  s.t.add<SongListLauncher>(first);
  SceneObject& later = s.t.object("Later", nullptr, false);
  s.t.add<SongListLauncher>(later);
  EXPECT_FALSE(SongListLauncher::gameObjectVar);  // empty until a first frame
  s.start();
  EXPECT_EQ(SongListLauncher::gameObjectVar.get(), &first);
  later.set_active(true);
  s.frames(1);
  EXPECT_EQ(SongListLauncher::gameObjectVar.get(), &later);
}

// Adding the component to an active object logs once at once, and switching off and on again logs
// the second line. No frame is needed.
TEST(MainListTest, LogsOnEveryActivationTheFirstIncluded) {
  test::AdScene s;
  SceneObject& list = s.t.object("MainList");
  s.t.add<MainList>(list);
  list.set_active(false);
  list.set_active(true);
  EXPECT_EQ(s.take_log(), (Lines(2, "MainList:************** ")));
}

}  // namespace
}  // namespace bv
