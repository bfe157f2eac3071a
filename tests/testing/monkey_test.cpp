// `beatvolt monkey`: what its invariants let pass and what they catch, and the binary on the
// shipped content: an hour holds and replays with `play`, a seed makes the same run, bad options
// exit 2.
#include <sys/wait.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/admanager.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "testing/monkey_invariants.h"
#include "testing/resident_memory.h"
#include "tests/support/content_folder.h"
#include "tests/support/process_output.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_runtime.h"
#include "unlock/countdown_family.h"

namespace bv {
namespace {

using test::Outcome;
using test::slurp;

using ::testing::HasSubstr;
using ::testing::Not;

struct LogCase {
  const char* name;
  const char* line;
  bool breaks;
};

TEST(MonkeyInvariants, OnlyErrorsOtherThanMissingReferencesBreak) {
  const LogCase cases[] = {
      {"field not set", "Error: c5 on Main/Songs/Song5/Timer: 'timerText' is not set", false},
      {"reference not set", "Error: Admanager on S/App/Ads: a reference is not set", false},
      {"plain line", "Scene load ignored: build index 7 names no scene", false},
      {"missing command", "Error: Button on Main/Go: no Admanager.Show on Main/Ads", true},
  };
  for (const LogCase& row : cases) {
    SCOPED_TRACE(row.name);
    test::TestRuntime runtime;
    MonkeyInvariants invariants(runtime.runtime(), nullptr, nullptr);
    invariants.on_log(row.line);
    EXPECT_EQ(invariants.broken().has_value(), row.breaks);
    EXPECT_EQ(invariants.missing_reference_lines(), row.breaks || row.name[0] == 'p' ? 0u : 1u);
    if (row.breaks) {
      EXPECT_EQ(invariants.broken()->replay_line,
                std::string("expect no-log \"") + row.line + "\"");
    }
  }
}

TEST(MonkeyInvariants, ACounterOutsideZeroToTwoBreaksWithTheLastGoodValue) {
  struct Case {
    std::int32_t good;
    std::int32_t next;
    bool breaks;
  };
  for (const Case row : {Case{0, 2, false}, Case{2, 3, true}, Case{0, -1, true}}) {
    SCOPED_TRACE(row.next);
    test::TestRuntime runtime;
    MonkeyInvariants invariants(runtime.runtime(), nullptr, nullptr);
    Admanager::counter = row.good;
    invariants.check();
    EXPECT_FALSE(invariants.broken());
    Admanager::counter = row.next;
    invariants.check();
    Admanager::counter.reset();  // this runtime's registry does not hold Admanager to reset it
    ASSERT_EQ(invariants.broken().has_value(), row.breaks);
    if (!row.breaks) continue;
    EXPECT_THAT(invariants.broken()->what,
                HasSubstr("Admanager.counter is " + std::to_string(row.next) + ", outside 0..2"));
    EXPECT_EQ(invariants.broken()->replay_line,
              "expect Admanager.counter " + std::to_string(row.good));
  }
}

// A song's lock and timer both showing: fine while the reward's wait may explain it (and one
// count more when the timer came on beside a lock already showing), broken after; only the time
// the countdown runs counts, which it does while its timer is active in the hierarchy.
TEST(MonkeyInvariants, LockAndTimerBothActiveBreakOnlyAfterTheRewardDelayOfRunningCountdown) {
  struct Stretch {
    float seconds;
    bool list_shown;
  };
  struct Case {
    const char* name;
    bool timer_came_last;
    std::vector<Stretch> stretches;
    bool breaks;
  };
  const Case cases[] = {
      {"within the reward's wait", false, {{9.9f, true}}, false},
      {"past the reward's wait", false, {{10.2f, true}}, true},
      // The user left the song list for an hour: the timer waits, active by its own flag only.
      {"a hidden list does not count",
       false,
       {{9.0f, true}, {3600.0f, false}, {0.8f, true}},
       false},
      {"shown again past the wait", false, {{3600.0f, false}, {10.2f, true}}, true},
      {"moved countdown within a count", true, {{69.9f, true}}, false},
      {"moved countdown past a count", true, {{70.2f, true}}, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    test::TestRuntime runtime;
    // The countdown sits on an inactive object, so it does not count down itself.
    SceneObject& holder = runtime.object("Holder", nullptr, false);
    SceneObject& list = runtime.object("List");
    SceneObject& timer = runtime.object("Timer", &list, !row.timer_came_last);
    SceneObject& lock = runtime.object("Lock");
    c3& countdown = runtime.add<c3>(holder);
    countdown.Myself = Ref<SceneObject>(timer);
    countdown.Playvide_bu = Ref<SceneObject>(lock);
    MonkeyInvariants invariants(runtime.runtime(), nullptr, nullptr);
    if (row.timer_came_last) {
      runtime.frame(1.0f / 60.0f);
      invariants.check();
      timer.set_active(true);
    }
    for (const Stretch& stretch : row.stretches) {
      list.set_active(stretch.list_shown);
      invariants.check();  // an action between frames counts no time
      const int frames = static_cast<int>(stretch.seconds * 60.0f);
      for (int i = 0; i < frames && !invariants.broken(); ++i) {
        runtime.frame(1.0f / 60.0f);
        invariants.check();
        invariants.check();  // as after the action that ran the frame: no more time counted
      }
    }
    ASSERT_EQ(invariants.broken().has_value(), row.breaks);
    if (row.breaks) {
      EXPECT_EQ(invariants.broken()->replay_line, "expect List/Timer.active false");
      EXPECT_THAT(invariants.broken()->what,
                  HasSubstr("the lock Lock and the timer List/Timer of c3"));
    }
  }
}

// What covers the screen: one full-screen ad at a time, and every share sheet ends.
TEST(MonkeyInvariants, OneAdAndOneSheetOnScreenAtATimeAndNoSheetLeftAtTheEnd) {
  enum class Act { show_fullscreen, show_rewarded, close_ad, show_sheet, close_sheet };
  struct Case {
    const char* name;
    std::vector<Act> acts;
    const char* breaks_with;  // nullptr: holds, also at the end
  };
  const Case cases[] = {
      {"an ad, closed, then the video",
       {Act::show_fullscreen, Act::close_ad, Act::show_rewarded, Act::close_ad},
       nullptr},
      {"the video over an ad", {Act::show_fullscreen, Act::show_rewarded}, "2 full-screen ads"},
      {"a sheet closed", {Act::show_sheet, Act::close_sheet}, nullptr},
      {"a sheet over a sheet", {Act::show_sheet, Act::show_sheet}, "2 share sheets"},
      {"a sheet left open", {Act::show_sheet}, "still on screen after the user closed"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    SimAdNetwork network{NetworkSettings{.latency_seconds = 0.0}};
    SimShareService sheets;
    test::TestRuntime runtime;
    runtime.runtime().set_ad_sdk(network);
    runtime.runtime().add_frame_listener(network);
    const std::shared_ptr<FullScreenAd> ad = network.create_fullscreen("unit");
    ad->load({});
    network.rewarded_video().load({}, "unit");
    runtime.frame(1.0f / 60.0f);
    MonkeyInvariants invariants(runtime.runtime(), &network, &sheets);
    for (const Act act : row.acts) {
      switch (act) {
        case Act::show_fullscreen:
          ad->show();
          break;
        case Act::show_rewarded:
          network.rewarded_video().show();
          break;
        case Act::close_ad:
          EXPECT_TRUE(network.user_close());
          break;
        case Act::show_sheet:
          sheets.show(sheets.create_sheet(), [](ShareResult) {});
          break;
        case Act::close_sheet:
          EXPECT_TRUE(sheets.user_close());
          break;
      }
      runtime.frame(1.0f / 60.0f);
      invariants.check();
    }
    invariants.check_end();
    if (row.breaks_with == nullptr) {
      EXPECT_FALSE(invariants.broken()) << invariants.broken()->what;
    } else {
      ASSERT_TRUE(invariants.broken());
      EXPECT_THAT(invariants.broken()->what, HasSubstr(row.breaks_with));
    }
    while (network.user_close()) {
    }
    while (sheets.user_close()) {
    }
  }
}

// Memory, read every simulated minute (of frames): what the process holds (resident, less the
// mapped files' pages and the freed blocks the heap's arenas keep) against its settled level
// after the warm-up. Reading 0 is
// in the warm-up; the level is the median of the next ten; a leak lasts through ten readings.
constexpr std::uint64_t megabyte = std::uint64_t{1} << 20;
ProcessMemory g_fake_memory;
ProcessMemory fake_memory() {
  return g_fake_memory;
}

// Frames of a second: the readings come an hour of frame time apart.
template <class Reading>
std::optional<BrokenInvariant> memory_run(int readings, Reading reading,
                                          MonkeyInvariants::MemoryReader reader,
                                          std::uint64_t* peak = nullptr) {
  test::TestRuntime runtime;
  MonkeyInvariants invariants(runtime.runtime(), nullptr, nullptr, reader);
  for (int i = 0; i < readings && !invariants.broken(); ++i) {
    reading(i);
    invariants.check();
    runtime.frames(3600, 1.0f);
  }
  if (peak != nullptr) *peak = invariants.peak_memory_bytes();
  return invariants.broken();
}

// Megabytes resident and, of them, of mapped files and free in the heap's arenas.
ProcessMemory at(std::uint64_t resident, std::uint64_t file_backed = 0,
                 std::uint64_t heap_free = 0) {
  return {resident * megabyte, file_backed * megabyte, heap_free * megabyte};
}

TEST(MonkeyInvariants, MemoryBreaksOnLastingGrowthOfWhatIsHeldOverItsSettledLevel) {
  using Pattern = ProcessMemory (*)(int);
  struct Case {
    const char* name;
    Pattern pattern;
    bool breaks;
  };
  const Case cases[] = {
      {"flat", [](int) { return at(100); }, false},
      {"what the warm-up takes", [](int i) { return at(i == 0 ? 100 : 600); }, false},
      {"a little growth", [](int i) { return at(i < 30 ? 100 : 190); }, false},
      {"one low reading after the warm-up", [](int i) { return at(i == 1 ? 19 : 125); }, false},
      // A campaign's false alarm, 19 MB to 125 MB: on a busy machine the kernel dropped the
      // libraries' pages for a while, and share encodings on threads of their own left their
      // arenas the blocks they freed.
      {"mapped files' pages dropped, then read back",
       [](int i) { return i < 30 ? at(19, 5) : at(125, 25, 5); }, false},
      {"other threads' arenas keep freed blocks",
       [](int i) { return i < 30 ? at(36, 17) : at(136, 17, 100); }, false},
      {"a burst held for a few minutes", [](int i) { return at(i >= 30 && i < 39 ? 300 : 100); },
       false},
      {"a slow leak", [](int i) { return at(i < 11 ? 100 : 100 + 2 * std::uint64_t(i - 10)); },
       true},
      {"a leak that stays", [](int i) { return at(i < 30 ? 100 : 197); }, true},
      {"a leak beside mapped files and free arena blocks",
       [](int i) { return i < 30 ? at(130, 10, 20) : at(250, 10, 20); }, true},
      {"unmeasurable", [](int) { return ProcessMemory{}; }, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::uint64_t peak = 0;
    const auto broken = memory_run(
        80, [&](int i) { g_fake_memory = row.pattern(i); }, &fake_memory, &peak);
    EXPECT_EQ(broken.has_value(), row.breaks) << (broken ? broken->what : "");
    if (row.breaks && broken) {
      EXPECT_THAT(broken->what, HasSubstr("memory grew from 100 MB held after the warm-up"));
    }
    EXPECT_EQ(peak > 0, std::string_view(row.name) != "unmeasurable");
  }
}

// The same with the process's own memory: blocks a thread allocated and freed stay resident in
// its arena and pass; blocks kept break.
TEST(MonkeyInvariants, MemoryOfTheProcessItselfLeaksOnlyWhenBlocksAreKept) {
  if (MonkeyInvariants::measured_memory().resident == 0 || process_memory().heap_free == 0)
    GTEST_SKIP() << "the heap's memory is not measured in this build";
  // Blocks below the heap's threshold for mappings of their own, each behind a small one kept,
  // so that freeing them leaves them in the arena.
  constexpr std::size_t block = 96 * 1024;
  constexpr std::size_t blocks = 1600;  // 150 MB
  std::vector<std::unique_ptr<char[]>> spacers;
  std::vector<std::unique_ptr<char[]>> kept;
  auto allocate = [&](std::vector<std::unique_ptr<char[]>>& into) {
    auto data = std::make_unique<char[]>(block);
    std::memset(data.get(), 1, block);  // resident
    into.push_back(std::move(data));
    spacers.push_back(std::make_unique<char[]>(64));
  };
  struct Case {
    const char* name;
    bool keeps;
  };
  for (const Case row : {Case{"freed on another thread", false}, Case{"kept", true}}) {
    SCOPED_TRACE(row.name);
    std::uint64_t resident_at_level = 0;
    std::uint64_t resident_after = 0;
    const auto broken = memory_run(
        40,
        [&](int i) {
          if (i == 11) resident_at_level = resident_memory_bytes();
          if (i != 12) return;
          std::thread([&] {
            std::vector<std::unique_ptr<char[]>> used;
            for (std::size_t n = 0; n < blocks; ++n) allocate(row.keeps ? kept : used);
          }).join();
          resident_after = resident_memory_bytes();
        },
        &MonkeyInvariants::measured_memory);
    // The fixture did what it shows: resident memory grew by more than a leak's worth.
    EXPECT_GT(resident_after, resident_at_level + MonkeyInvariants::memory_growth_bytes);
    EXPECT_EQ(broken.has_value(), row.keeps) << (broken ? broken->what : "");
    kept.clear();
    spacers.clear();
#if defined(__GLIBC__)
    ::malloc_trim(0);  // the next row starts without the arenas' free blocks
#endif
  }
}

class MonkeyBinary : public ::testing::Test {
 protected:
  Outcome beatvolt(const std::string& args) {
    const auto out = scratch.path() / "stdout.txt";
    const auto err = scratch.path() / "stderr.txt";
    const std::string command = "'" + std::string(BEATVOLT_BINARY) + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }
  std::string content() const {
    return "--content '" + (std::filesystem::path(BEATVOLT_SOURCE_DIR) / "content").string() + "'";
  }
  std::string saved(const std::string& name) const { return (scratch.path() / name).string(); }

  test::TempDir scratch;
};

// The hour CI runs: the shipped content holds, and `play` replays the transcript to its end.
TEST_F(MonkeyBinary, AnHourOfTheShippedContentHoldsAndItsScriptReplays) {
  const Outcome run = beatvolt("monkey " + content() + " --hours 1 --seed 12 --save '" +
                               saved("hour.script") + "'");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("seed 12"));
  EXPECT_THAT(run.out, HasSubstr("every invariant held"));
  // The summary counts the actions by verb, a service's by its action too.
  const std::string actions = run.out.substr(run.out.find("actions: "));
  EXPECT_THAT(actions, HasSubstr(" ads close, "));
  EXPECT_THAT(actions, HasSubstr(" frames, "));
  EXPECT_THAT(actions, Not(HasSubstr(" ads, ")));
  const std::string script = slurp(saved("hour.script"));
  EXPECT_THAT(script, HasSubstr("\ntap "));
  EXPECT_THAT(script, HasSubstr("\nads "));
  const Outcome replay = beatvolt("play " + content() + " '" + saved("hour.script") + "'");
  EXPECT_EQ(replay.status, 0) << replay.err.substr(0, 2000);
}

TEST_F(MonkeyBinary, TheSameSeedTakesTheSameActions) {
  for (const char* name : {"a.script", "b.script"}) {
    ASSERT_EQ(
        beatvolt("monkey " + content() + " --hours 0.1 --seed 99 --save '" + saved(name) + "'")
            .status,
        0);
  }
  // The first lines name the seed and the file; the actions follow.
  auto actions = [](std::string text) { return text.substr(text.find("\ntap")); };
  EXPECT_EQ(actions(slurp(saved("a.script"))), actions(slurp(saved("b.script"))));
}

TEST_F(MonkeyBinary, BadOptionsExitTwoNamingThem) {
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"--hours 0", "--hours"},
      {"--hours soon", "--hours"},
      {"--scene 9", "--scene"},
      {"--save '" + saved("no/such/folder/x.script") + "'", "--save"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.args);
    const Outcome run = beatvolt("monkey " + content() + " " + row.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(row.message));
  }
}

// A song whose lock the app shows again beside its running countdown: the broken app.
const char* const relocking_songs = R"({ "name": "Songs", "objects": [
  { "name": "Songs", "rect": [0, 0, 1080, 1920], "children": [
    { "name": "Song1", "rect": [40, 100, 1000, 200], "children": [
      { "name": "Lock", "rect": [0, 0, 400, 120],
        "components": [ { "type": "Label", "text": "Watch video" } ] },
      { "name": "Timer", "active": false, "rect": [0, 130, 1000, 60],
        "components": [ { "type": "c1", "timerText": "Songs/Song1/Timer/Label",
                          "Myself": "Songs/Song1/Timer", "Playvide_bu": "Songs/Song1/Lock" } ],
        "children": [ { "name": "Label", "rect": [0, 0, 1000, 60],
                        "components": [ { "type": "Label", "text": "" } ] } ] } ] },
    { "name": "Unlock", "rect": [40, 1000, 480, 300],
      "components": [ { "type": "Panel", "color": "#3a2a60" },
        { "type": "Button", "onPress": [ { "target": "Songs/Song1/Lock", "setActive": false },
                                         { "target": "Songs/Song1/Timer", "setActive": true } ] } ] },
    { "name": "Relock", "rect": [560, 1000, 480, 300],
      "components": [ { "type": "Panel", "color": "#603a2a" },
        { "type": "Button", "onPress": [ { "target": "Songs/Song1/Lock", "setActive": true } ] } ] } ] } ] })";

// Scripts with the monkey's checks on, on the unlock test content: a countdown the user left
// for an hour on another screen holds (the monkey's false alarm on seed 11 after a simulated
// day, in a few lines), a lock shown beside its running countdown breaks.
TEST_F(MonkeyBinary, TheInvariantsLineChecksEveryFrameOfAScript) {
  struct Case {
    const char* name;
    const char* script;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"a countdown waits on a hidden screen",
       "invariants\ndt 0.02\nactivate Songs/Song1/Timer\nframes 100\ndeactivate Songs\n"
       "frames 180000\nactivate Songs\nframes 100\nexpect Songs/Song1/Lock.active true\n",
       0, "1 passed, 0 failed"},
      {"a lock shown again beside its countdown",
       "invariants\ndt 0.02\ncall Songs/Registry video_button.disable_button 1\n"
       "activate Songs/Song1/Timer\nframes 1\nactivate Songs/Song1/Lock\nframes 1000\n",
       1,
       "x.script:7: invariant broken at frame 504: the lock Songs/Song1/Lock and the timer "
       "Songs/Song1/Timer of c1 are both active for 10.0"},
      {"words after it", "invariants now\nframes 1\n", 2, "x.script:1: invariants: takes no words"},
  };
  const std::string songs =
      (std::filesystem::path(BEATVOLT_SOURCE_DIR) / "tests/scenarios/unlock_countdown/content")
          .string();
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::ofstream(saved("x.script")) << row.script;
    const Outcome run = beatvolt("play --content '" + songs + "' '" + saved("x.script") + "'");
    EXPECT_EQ(run.status, row.status) << run.err;
    EXPECT_THAT(run.err, HasSubstr(row.message));
  }
}

// Shrinking keeps the failure (the same expect and message, or the same broken invariant) in a
// few lines, and replays as written.
TEST_F(MonkeyBinary, ShrinkLeavesAFewLinesThatFailTheSameWay) {
  struct Case {
    const char* name;
    const char* script;
    std::size_t most_lines;
    const char* failure;
  };
  const Case cases[] = {
      {"an expect",
       "dt 0.02\nexpect Songs/Song3/Timer:CountdownScript.time 900\n"
       "call Songs/Registry video_button.disable_button 1\nactivate Songs/Song2/Timer\n"
       "frames 100\nactivate Songs/Song1/Timer\nframes 3000\nexpect Songs/Song2/Lock.active true\n"
       "frames 4\nexpect Songs/Song1/Lock.active false\nexpect no-log\n",
       3, "expect Songs/Song1/Lock.active false failed: expected \"false\", actual \"true\""},
      {"a broken invariant",
       "invariants\ndt 0.02\nactivate Songs/Song2/Timer\nframes 100\n"
       "call Songs/Registry video_button.disable_button 1\nactivate Songs/Song1/Timer\nframes 3\n"
       "deactivate Songs/Song2/Timer\nactivate Songs/Song1/Lock\nframes 20\nframes 1000\n",
       5, "of c1 are both active for"},
  };
  const std::string songs =
      (std::filesystem::path(BEATVOLT_SOURCE_DIR) / "tests/scenarios/unlock_countdown/content")
          .string();
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::ofstream(saved("long.script")) << row.script;
    const Outcome shrunk =
        beatvolt("shrink -j 2 --content '" + songs + "' '" + saved("long.script") + "'");
    ASSERT_EQ(shrunk.status, 0) << shrunk.err;
    EXPECT_THAT(shrunk.out, HasSubstr("long.min.script"));
    const std::string text = slurp(saved("long.min.script"));
    std::size_t lines = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines += line.starts_with("#") ? 0 : 1;
    EXPECT_LE(lines, row.most_lines) << text;
    EXPECT_LT(lines, std::size_t{11});
    const Outcome replay =
        beatvolt("play --content '" + songs + "' '" + saved("long.min.script") + "'");
    EXPECT_EQ(replay.status, 1);
    EXPECT_THAT(replay.err, HasSubstr(row.failure));
    EXPECT_THAT(shrunk.out, HasSubstr(row.failure));
  }
}

TEST_F(MonkeyBinary, ShrinkRefusesWhatItCannotShrink) {
  struct Case {
    std::string script;
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"frames 2\n", "", "holds: nothing to shrink"},
      {"frames 2\nfrobnicate\n", "", "not a script that plays"},
      {"expect frame 3\n", "-o '" + saved("x.script") + "'", "is the script itself"},
      {"expect frame 3\n", "--scene 7", "--scene"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.script + row.args);
    std::ofstream(saved("x.script")) << row.script;
    const Outcome run =
        beatvolt("shrink " + content() + " " + row.args + " '" + saved("x.script") + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(row.message));
    EXPECT_FALSE(std::filesystem::exists(saved("x.min.script")));
  }
  const Outcome missing = beatvolt("shrink " + content() + " '" + saved("none.script") + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_THAT(missing.err, HasSubstr("cannot read the script"));
}

// The monkey on an app that breaks the lock-and-timer rule: it finds it, and --shrink leaves
// the few taps that do it.
TEST_F(MonkeyBinary, ABrokenAppBreaksAnInvariantAndShrinksToAFewLines) {
  test::ContentFolder broken;
  broken.file("build.json", R"({ "scenes": ["scenes/songs.json"] })");
  broken.file("scenes/songs.json", relocking_songs);
  const Outcome run = beatvolt("monkey --content '" + broken.path().string() +
                               "' --seed 3 --hours 1 --shrink --save '" + saved("m.script") + "'");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("broken at frame"));
  EXPECT_THAT(run.out, HasSubstr("m.min.script"));
  const std::string shrunk = slurp(saved("m.min.script"));
  EXPECT_THAT(shrunk, HasSubstr("\ninvariants\n"));
  std::istringstream in(shrunk);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) lines += line.starts_with("#") ? 0 : 1;
  EXPECT_LE(lines, 5u) << shrunk;
  const Outcome replay =
      beatvolt("play --content '" + broken.path().string() + "' '" + saved("m.min.script") + "'");
  EXPECT_EQ(replay.status, 1);
  EXPECT_THAT(replay.err, HasSubstr("invariant broken at frame"));
  EXPECT_THAT(replay.err, HasSubstr("the lock Songs/Song1/Lock and the timer Songs/Song1/Timer"));
}

// A campaign on the broken app: every seed is one test case; a broken one keeps its scripts,
// shrunk, named in the failures list and attached in the JUnit report.
TEST_F(MonkeyBinary, ACampaignReportsEachSeedAndKeepsTheBrokenOnesShrunk) {
  test::ContentFolder broken;
  broken.file("build.json", R"({ "scenes": ["scenes/songs.json"] })");
  broken.file("scenes/songs.json", relocking_songs);
  const Outcome run = beatvolt("monkey --content '" + broken.path().string() +
                               "' --seeds 3..4 --hours 1 -j 2 --save '" + scratch.path().string() +
                               "' --junit '" + saved("campaign.xml") + "'");
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string junit = slurp(saved("campaign.xml"));
  for (const char* seed : {"3", "4"}) {
    SCOPED_TRACE(seed);
    const std::string shrunk = saved("monkey-" + std::string(seed) + ".min.script");
    EXPECT_THAT(slurp(shrunk), HasSubstr("\ninvariants\n"));
    EXPECT_TRUE(std::filesystem::exists(saved("monkey-" + std::string(seed) + ".script")));
    EXPECT_THAT(junit, HasSubstr("<testcase name=\"seed " + std::string(seed) + "\""));
    EXPECT_THAT(junit, HasSubstr("[[ATTACHMENT|" + shrunk + "]]"));
    // The failures list: the shrunk script's failing line.
    EXPECT_THAT(run.err, HasSubstr(shrunk + ":"));
  }
  EXPECT_THAT(junit, HasSubstr("tests=\"2\" failures=\"2\""));
  EXPECT_THAT(junit, HasSubstr("invariant broken at frame"));
  EXPECT_THAT(run.err, HasSubstr("monkey: 2 seeds, 0 held, 2 broken"));
}

// Seeds that hold, and a shard of them: every second seed from the second.
TEST_F(MonkeyBinary, ACampaignShardTakesEveryNthSeed) {
  const std::string pads =
      "--content '" +
      (std::filesystem::path(BEATVOLT_SOURCE_DIR) / "docs/examples/pads/content").string() + "'";
  const Outcome run =
      beatvolt("monkey " + pads + " --seeds 1..4 --shard 2/2 --hours 0.02 --save '" +
               scratch.path().string() + "' --junit '" + saved("shard.xml") + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("seed 2: held"));
  EXPECT_THAT(run.err, HasSubstr("seed 4: held"));
  EXPECT_THAT(run.err, Not(HasSubstr("seed 1:")));
  EXPECT_THAT(run.err, Not(HasSubstr("seed 3:")));
  EXPECT_THAT(run.err, HasSubstr("monkey: 2 seeds, 2 held, 0 broken"));
  EXPECT_THAT(slurp(saved("shard.xml")), HasSubstr("tests=\"2\" failures=\"0\" errors=\"0\""));
}

TEST_F(MonkeyBinary, ACampaignRefusesABadCommandLineBeforeAnyRuns) {
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"--seeds 5..3", "--seeds"},
      {"--seeds many", "--seeds"},
      {"--seeds 1..2 --seed 4", "--seed"},
      {"--junit '" + saved("x.xml") + "'", "only for a campaign"},
      {"--seeds 1..2 --shard 3/2", "--shard"},
      {"--seeds 1..2 --save '" + saved("no-such-folder") + "'", "is not a folder"},
      {"--seeds 1..2 --hours 0", "--hours"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.args);
    const Outcome run = beatvolt("monkey " + content() + " " + row.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(row.message));
    EXPECT_THAT(run.err, Not(HasSubstr("seed 1:")));
  }
}

}  // namespace
}  // namespace bv
