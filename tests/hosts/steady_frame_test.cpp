// A steady frame of a scene with most of the app at work allocates nothing on the heap: countdowns
// counting and writing their labels, the carousel's fixed steps, the ad manager with its banner
// on screen, sharing idle, the music player playing (its watching routine resumes every frame),
// under the headless runner with the simulated services attached as `play` attaches them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hosts/app_session.h"
#include "hosts/headless_services.h"
#include "hosts/heap_counter.h"
#include "script/scenario_runner.h"
#include "tests/support/content_folder.h"

namespace bv {
namespace {

// Plays a scene through AppSession and ScenarioRunner and compares the heap allocation count
// before and after 500 frames. Order matters: content is loaded, the services are attached, the
// scene starts, warm-up lines get the music and the banner going, and only then is the measured
// script prepared and run. Label texts read on both sides of the run show that the counters moved,
// so a zero cannot come from a scene that stood still. Components name objects by path, such as
// Song1/Timer/Text, so renaming an object here means changing those paths and the test's script
// lines too.
constexpr const char* scene = R"([
  { "name": "Ads", "components": [ { "type": "Admanager" } ] },
  { "name": "Song1", "children": [
    { "name": "Lock", "active": false, "components": [ { "type": "Label", "text": "Watch video" } ] },
    { "name": "Timer", "components": [ { "type": "c1", "timerText": "Song1/Timer/Text",
        "Myself": "Song1/Timer", "Playvide_bu": "Song1/Lock" } ],
      "children": [ { "name": "Text", "components": [ { "type": "Label" } ] } ] } ] },
  { "name": "Clock", "components": [ { "type": "Label" }, { "type": "CountdownTimer" } ] },
  { "name": "Templates", "children": [
    { "name": "Card", "rect": [0, 0, 300, 200], "components": [ { "type": "Panel" } ],
      "children": [ { "name": "Title", "rect": [0, 40, 300, 70],
                      "components": [ { "type": "Label", "text": "Song pack" } ] } ] } ] },
  { "name": "Packs", "rect": [0, 0, 1080, 240], "children": [
    { "name": "Content", "rect": [0, 0, 1740, 240], "components": [
      { "type": "SnapScrolling", "panCount": 50, "panOffset": 40, "panPrefab": "Templates/Card" },
      { "type": "ScrollRectScript" } ] } ] },
  { "name": "Toolbar", "components": [ { "type": "sharing" } ] },
  { "name": "Pads" },
  { "name": "Player", "components": [
    { "type": "AudioPlayer", "clip": "sounds/song.wav", "loop": true },
    { "type": "AudioManager", "musicClips": ["sounds/song.wav"], "clipTitleText": "Player/Title",
      "clipTimeText": "Player/Time", "beatscreen": "Pads" } ],
    "children": [ { "name": "Title", "components": [ { "type": "Label" } ] },
                  { "name": "Time", "components": [ { "type": "Label" } ] } ] }
])";

TEST(SteadyFrame, AllocatesNothingWithTimersCarouselBannerSharingAndMusicAtWork) {
  test::ContentFolder folder;
  folder.single_scene(scene);
  folder.clip("sounds/song.wav", 600.0f);
  const HostConfig config{default_settings(), NumberFormat{}};
  // Declared before the session, whose callback writes to it by reference, so it is destroyed
  // after the session. The same goes for messages and the runner below.
  std::vector<std::string> log;
  AppSession session{config, 0.02f, [&](std::string_view line) { log.emplace_back(line); },
                     [](std::string_view) {}};
  const Result<Content>& load = session.load_content(folder.path());
  ASSERT_TRUE(load) << to_text(load.problem());
  // Comes before start, so the services are in place when the scene begins.
  attach_headless_services(session, config);
  SteppingDriver frames{session.runtime()};
  std::vector<std::string> messages;
  ScenarioRunner runner{session, frames, 0.02f,
                        [&](std::string_view m) { messages.emplace_back(m); }};
  ASSERT_TRUE(session.start(0));
  // Warm-up: 210 frames of 0.02 s, about 4.2 simulated seconds, keep one-time allocations out of
  // the count. The two expects then make sure the banner and the music really are on.
  for (const char* line : {"frames 10", "call Player AudioManager.PlayMusic", "frames 200",
                           "expect ads.banner visible", "expect Player:AudioPlayer.playing true"}) {
    const LineOutcome outcome = runner.run_line(line);
    ASSERT_TRUE(outcome) << line << ": " << message_of(outcome);
  }
  // The script is checked ahead of the count, so that run has only the prepared result to play.
  // 500 frames of 0.02 s are 10 simulated seconds, enough for a label that shows whole seconds to
  // change.
  const ScenarioRunner::CheckedScript steady = runner.check("frames 500\n", "steady");
  ASSERT_TRUE(steady.valid);
  const std::string timer_before = message_of(runner.run_line("print Song1/Timer/Text:Label.text"));
  const std::string clock_before = message_of(runner.run_line("print Clock:Label.text"));

  // Every thread counts: the services' workers must stay quiet too.
  const std::uint64_t before = heap_allocations();
  const ExitStatus status = runner.run(steady);
  // Taken before the assertions and the print lines below, whose strings may allocate and would be
  // counted as the frames' own.
  const std::uint64_t allocations = heap_allocations() - before;

  EXPECT_EQ(status, ExitStatus::held);
  EXPECT_EQ(allocations, 0u) << "heap allocations in 500 steady frames";
  EXPECT_NE(message_of(runner.run_line("print Song1/Timer/Text:Label.text")), timer_before)
      << "the countdown did not display";
  EXPECT_NE(message_of(runner.run_line("print Clock:Label.text")), clock_before)
      << "the timer did not count";
  EXPECT_TRUE(runner.run_line("expect ads.banner visible"));
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
}  // namespace bv
