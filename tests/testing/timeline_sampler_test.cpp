// A song's lane on the timeline, as `play --timeline` and `run --timeline` draw it: the sampler
// reads the song's unlock state after every frame of a played script. The road of song 5 on the
// simulated network (tests/scenarios/ads_unlock_road) must appear at the frames it happens; an
// app whose song is wired wrong must not pass the same check.
#include "testing/timeline_sampler.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/app_session.h"
#include "hosts/headless_services.h"
#include "script/scenario_runner.h"
#include "tests/support/content_folder.h"

namespace bv {
namespace {

constexpr float frame_seconds = 0.25f;  // 40 frames are the reward's 10-second wait
const std::string lane = "Song5 (c5)";

// The ad road: the video is asked for as soon as one is loaded, rewarded, closed, and then the
// song is left alone for longer than the wait and its countdown.
constexpr const char* road = R"(until ads.rewarded.loaded true within 2
press Songs/Song5/Lock
until ads.showing rewarded within 1
ads reward
frames 1
ads close
frames 320
)";

struct LaneState {
  std::int64_t frame;
  std::string state;
  friend bool operator==(const LaneState&, const LaneState&) = default;
};
std::ostream& operator<<(std::ostream& os, const LaneState& s) {
  return os << "frame " << s.frame << ": " << s.state;
}

// What the timeline shows on the lane, by frame.
std::vector<LaneState> lane_of(const Timeline& timeline) {
  std::vector<LaneState> states;
  for (const Timeline::Span& span : timeline.spans(lane))
    states.push_back({std::llround(span.start_seconds / frame_seconds), span.state});
  return states;
}

::testing::AssertionResult lane_is(const Timeline& timeline, const std::vector<LaneState>& want) {
  const std::vector<LaneState> drawn = lane_of(timeline);
  if (drawn == want) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  if (drawn.empty()) return failure << "no lane \"" << lane << "\" on the timeline";
  failure << "the lane \"" << lane << "\" shows";
  for (const LaneState& state : drawn) failure << "\n  " << state;
  return failure;
}

// The fixture's scene, with one text of it replaced (an app wired wrong), played on the road.
class SongLane : public ::testing::Test {
 protected:
  Timeline play(const std::string& replace = "", const std::string& with = "") {
    std::ifstream in(std::string(BEATVOLT_SOURCE_DIR) +
                     "/tests/scenarios/ads_unlock_road/content/scenes/ads.json");
    std::stringstream scene;
    scene << in.rdbuf();
    std::string text = scene.str();
    if (!replace.empty()) {
      const std::size_t at = text.find(replace);
      EXPECT_NE(at, std::string::npos) << replace;
      if (at != std::string::npos) text.replace(at, replace.size(), with);
    }
    folder.file("build.json", R"({ "scenes": ["scenes/ads.json"], "screen": [1080, 1920] })");
    folder.file("scenes/ads.json", text);

    Timeline timeline;
    const HostConfig config{default_settings(), NumberFormat{}};
    AppSession session{config, frame_seconds, [](std::string_view) {}, [](std::string_view) {}};
    const Result<Content>& load = session.load_content(folder.path());
    EXPECT_TRUE(load) << to_text(load.problem());
    if (!load) return timeline;
    attach_headless_services(session, config);
    // As `play` samples: after the scene starts, after every frame and after every line.
    TimelineSampler sampler(timeline, session.runtime(), session.services().ads.get());
    SampledFrames frames(session.runtime(), sampler);
    ScenarioRunner runner(session, frames, frame_seconds, [](std::string_view) {});
    runner.set_timeline(&timeline);
    runner.set_after_line([&sampler] { sampler.sample(); });
    EXPECT_TRUE(session.start(0));
    sampler.sample();
    status = runner.run_script(road, "road");
    return timeline;
  }

  class SampledFrames final : public FrameDriver {
   public:
    SampledFrames(Runtime& runtime, TimelineSampler& sampler)
        : m_stepping(runtime), m_sampler(&sampler) {}
    void frame(float delta_seconds) override {
      m_stepping.frame(delta_seconds);
      m_sampler->sample();
    }
    HeadlessInput& input() override { return m_stepping.input(); }

   private:
    SteppingDriver m_stepping;
    TimelineSampler* m_sampler;
  };

  test::ContentFolder folder;
  ExitStatus status = ExitStatus::invalid;
};

// Song 5's road on the lane, by frame, as its objects change (`expect frame` after each change
// gives the same; the fixture's road.script pins the wait): the video shows in the frame of the
// press, once one is loaded (3); the reward hides the lock in the next (4); the timer shows after
// the 40-frame wait (44) and counts down for 192 frames of 0.25 s until the lock shows again
// (236).
const std::vector<LaneState> road_lane = {{0, "locked"},
                                          {3, "watching a video"},
                                          {4, "waiting for the reward's delay"},
                                          {44, "counting down"},
                                          {236, "locked again"}};

TEST_F(SongLane, ShowsTheUnlockAndTheRelockAtTheirFrames) {
  const Timeline timeline = play();
  ASSERT_EQ(status, ExitStatus::held);
  EXPECT_TRUE(lane_is(timeline, road_lane));
  EXPECT_NE(timeline.svg({}, {}, 330 * frame_seconds).find(">" + lane + "</text>"),
            std::string::npos)
      << "the lane is drawn";
}

// The same check on apps whose song is wired wrong: each must fail it.
TEST_F(SongLane, AnAppWiredWrongFailsTheCheck) {
  struct Broken {
    const char* what;
    const char* replace;
    const char* with;
  };
  const Broken cases[] = {
      {"the countdown knows no lock button: no lane", R"("Playvide_bu": "Songs/Song5/Lock")",
       R"("Playvide_bu": null)"},
      {"the reward shows no timer: the lane never counts down", R"("timer": "Songs/Song5/Timer")",
       R"("timer": null)"},
  };
  for (const Broken& broken : cases) {
    const Timeline timeline = play(broken.replace, broken.with);
    EXPECT_FALSE(lane_is(timeline, road_lane)) << broken.what;
  }
}

}  // namespace
}  // namespace bv
