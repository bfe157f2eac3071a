// The user's lines meet the screen as a finger would: `tap PATH`, `press`, `hold` and `drag` on a
// control that is off the screen, outside its scroll view's visible area or covered by a panel or
// a service's screen fail the line and say where; one whose middle is hidden but part shows is
// touched there; `tap X Y` off the screen is refused when the script is checked. A drag that ends
// held keeps the pointer down across lines until a `drag-on` lets it go. And the lines that change
// the app between frames are told, as a script writes them, to whoever records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hosts/app_session.h"
#include "script/scenario_runner.h"
#include "tests/support/content_folder.h"
#include "tests/support/probe_components.h"

namespace bv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A list showing y 0..400 of its rows, a panel over a button, a button beside the screen.
constexpr const char* scene = R"({ "name": "Reach", "objects": [
  { "name": "List", "rect": [0, 0, 1080, 400],
    "components": [ { "type": "ScrollView", "content": "List/Rows", "horizontal": false } ],
    "children": [ { "name": "Rows", "rect": [0, 0, 1080, 1200], "children": [
      { "name": "Top", "rect": [0, 0, 1080, 200],
        "components": [ { "type": "Panel" }, { "type": "Button", "onPress": [ { "target": "Hits", "call": "Probe.Hit", "arg": 1 } ] } ] },
      { "name": "Half", "rect": [0, 300, 1080, 200],
        "components": [ { "type": "Panel" }, { "type": "Button", "onPress": [ { "target": "Hits", "call": "Probe.Hit", "arg": 10 } ] } ] },
      { "name": "Below", "rect": [0, 800, 1080, 200],
        "components": [ { "type": "Panel" }, { "type": "Button" } ] } ] } ] },
  { "name": "Under", "rect": [0, 600, 400, 200],
    "components": [ { "type": "Panel" }, { "type": "Button" } ],
    "children": [ { "name": "Caption", "rect": [0, 0, 400, 200], "components": [ { "type": "Label", "text": "under" } ] } ] },
  { "name": "Popup", "rect": [0, 500, 1080, 400], "components": [ { "type": "Panel" } ] },
  { "name": "Free", "rect": [0, 1000, 400, 200],
    "components": [ { "type": "Panel" }, { "type": "Button", "onPress": [ { "target": "Hits", "call": "Probe.Hit", "arg": 100 } ] } ],
    "children": [ { "name": "Caption", "rect": [0, 0, 400, 200], "components": [ { "type": "Label", "text": "free" } ] } ] },
  { "name": "Away", "rect": [2000, 100, 100, 100],
    "components": [ { "type": "Panel" }, { "type": "Button" } ] },
  { "name": "Logic", "components": [ { "type": "Button", "onPress": [ { "target": "Hits", "call": "Probe.Hit", "arg": 1000 } ] } ] },
  { "name": "Hits", "components": [ { "type": "Probe" } ] }
] })";

// The services' screen over the scene, as a host tells it (headless: app/service_cover.h).
class CoveredInput final : public FrameDriver {
 public:
  explicit CoveredInput(Runtime& runtime) : m_stepping(runtime) {}
  void frame(float delta_seconds) override { m_stepping.frame(delta_seconds); }
  HeadlessInput& input() override { return m_stepping.input(); }

 private:
  SteppingDriver m_stepping;
};

class FingerReachTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::register_probes(session.runtime().registry());
    folder.file("build.json", R"({ "scenes": ["scenes/main.json", "scenes/main.json"] })");
    folder.file("scenes/main.json", scene);
    const Result<Content>& load = session.load_content(folder.path());
    ASSERT_TRUE(load) << to_text(load.problem());
    ASSERT_TRUE(session.start(0));
    ASSERT_TRUE(runner.run_line("frames 1"));
  }
  std::string hits() {
    const LineOutcome printed = runner.run_line("print Hits:Probe.hits");
    return message_of(printed).substr(std::string("Hits:Probe.hits = ").size());
  }

  test::ContentFolder folder;
  AppSession session{HostConfig{default_settings(), NumberFormat{}}, 0.02f, [](std::string_view) {},
                     [](std::string_view) {}};
  CoveredInput driver{session.runtime()};
  std::vector<std::string> messages;
  ScenarioRunner runner{session, driver, 0.02f,
                        [this](std::string_view m) { messages.emplace_back(m); }};
};

TEST_F(FingerReachTest, LinesOnWhatAFingerCannotReachFailSayingWhere) {
  const std::pair<std::string, std::string> rows[] = {
      {"tap List/Rows/Below",
       "tap: \"List/Rows/Below\" is outside the visible area of its scroll view \"List\": it is at "
       "(0, 800) 1080x200, the view shows (0, 0) 1080x400"},
      {"press List/Rows/Below", "press: \"List/Rows/Below\" is outside the visible area"},
      {"tap Under", "tap: \"Under\" is covered by \"Popup\" at (200, 700)"},
      {"press Under", "press: \"Under\" is covered by \"Popup\""},
      {"hold Under/Caption 0.1", "hold: \"Under/Caption\" is covered by \"Popup\""},
      {"drag Under 50 0", "drag: \"Under\" is covered by \"Popup\""},
      {"tap Away",
       "tap: \"Away\" is off the screen: it is at (2000, 100) 100x100, the screen is (0, 0) "
       "1080x1920"},
      {"press Away", "press: \"Away\" is off the screen"},
  };
  for (const auto& [line, reason] : rows) {
    SCOPED_TRACE(line);
    const LineOutcome outcome = runner.run_line(line);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.problem().kind, Problem::Kind::failed);
    EXPECT_THAT(outcome.problem().what, HasSubstr(reason));
  }
  EXPECT_EQ(hits(), "0");
}

TEST_F(FingerReachTest, WhatShowsIsTouchedWhereItShows) {
  // Half of the row shows: the tap lands on that half. A label taps its button; a control
  // without a rectangle (the scene's logic) still presses.
  for (const char* line :
       {"tap List/Rows/Half", "press List/Rows/Top", "tap Free/Caption", "press Logic"})
    EXPECT_TRUE(runner.run_line(line)) << line;
  EXPECT_EQ(hits(), "1111");
}

TEST_F(FingerReachTest, AServicesScreenCoversTheScene) {
  driver.input().set_cover([](Vec2 point) -> std::optional<std::string> {
    if (point.y >= 1000) return "the banner ad";
    return std::nullopt;
  });
  const LineOutcome outcome = runner.run_line("tap Free");
  ASSERT_FALSE(outcome);
  EXPECT_THAT(outcome.problem().what, HasSubstr("tap: \"Free\" is covered by the banner ad"));
  EXPECT_TRUE(runner.run_line("press List/Rows/Top"));
}

TEST_F(FingerReachTest, ATapOffTheScreenIsRefusedBeforeAnythingRuns) {
  const std::int64_t before = session.runtime().frame();
  for (const char* point : {"99999 5", "-1 10", "1080 0", "0 1920"}) {
    messages.clear();
    EXPECT_EQ(runner.run_script(std::string("frames 3\ntap ") + point + "\n", "t.script"),
              ExitStatus::invalid)
        << point;
    ASSERT_FALSE(messages.empty());
    EXPECT_THAT(messages[0], HasSubstr("t.script:2: tap "));
    EXPECT_THAT(messages[0], HasSubstr("the point is off the screen (1080x1920 pixels"));
  }
  EXPECT_EQ(session.runtime().frame(), before);
  EXPECT_TRUE(runner.run_line("tap 1079 1919"));
}

// Lines joined by `&` are one frame's input: keys, then each tap a finger of its own; with a drag,
// what comes before it in its first frame and what comes after it in its last, after the release.
// A part a finger cannot reach fails the line before the frames get any of it.
TEST_F(FingerReachTest, InputJoinedByAnAmpersandRunsInOneFrame) {
  struct Case {
    const char* line;
    const char* fails_with;  // empty: holds
    std::int64_t frames;
    int hits;
    const char* rows_y;  // where the list's rows are then
  };
  const Case cases[] = {
      {"tap List/Rows/Top & tap Free", "", 1, 101, "0"},
      {"key Ctrl+Q & tap 200 1100 & tap List/Rows/Half", "", 1, 110, "0"},
      {"key Escape & tap Free & wheel List 0 -100", "", 1, 100, "-100"},
      {"tap Free & tap Under", "tap: \"Under\" is covered by", 0, 0, "0"},
      // The tap before the drag presses Top where it was; the one after, in the drag's last
      // frame, presses Free; the drag's own press taps nothing.
      {"tap List/Rows/Top & drag List 0 -300 3 & tap 200 1100", "", 3, 101, "-300"},
      {"key Escape & drag List 0 -300 1 & wheel List 0 100 & tap 200 1100", "", 1, 100, "-200"},
      {"tap Free & drag Under 50 0 & tap 200 1100", "drag: \"Under\" is covered by", 0, 0, "0"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.line);
    ASSERT_TRUE(runner.run_line("load 0"));
    ASSERT_TRUE(runner.run_line("frames 1"));
    const std::int64_t before = session.runtime().frame();
    const LineOutcome outcome = runner.run_line(row.line);
    const bool holds = std::string_view(row.fails_with).empty();
    EXPECT_EQ(static_cast<bool>(outcome), holds) << message_of(outcome);
    if (!holds) {
      EXPECT_THAT(message_of(outcome), HasSubstr(row.fails_with));
    }
    EXPECT_EQ(session.runtime().frame() - before, row.frames);
    // Pressed within the line's own frames.
    EXPECT_TRUE(runner.run_line("expect Hits:Probe.hits " + std::to_string(row.hits)))
        << message_of(runner.run_line("print Hits:Probe.hits"));
    EXPECT_TRUE(runner.run_line(std::string("expect List/Rows.y ") + row.rows_y))
        << message_of(runner.run_line("print List/Rows.y"));
  }
}

// A held drag's pointer stays down through the lines after it, other input of the frames
// between taking a finger of its own, until a drag-on releases it.
TEST_F(FingerReachTest, AHeldDragKeepsThePointerDownAcrossLines) {
  struct Case {
    const char* script;
    std::int64_t frames;
    int hits;
    const char* rows_y;
  };
  const Case cases[] = {
      {"drag List 0 -100 2 held\nkey Escape & drag-on 0 -200 2\n", 4, 0, "-300"},
      // A second finger's tap while the first stays down, then the first lets go where it is.
      {"drag List 0 -100 1 held\nframes 3\ntap 200 1100\ndrag-on 0 0 1\n", 6, 100, "-100"},
      {"drag List 0 -100 1 held & tap 200 1100\ntap Free & drag-on 0 -50 2\n", 3, 200, "-150"},
      // Within the tap slop and back across two lines: one press, so one tap of the row.
      {"drag List/Rows/Top 0 -10 1 held\ndrag-on 0 10 1\n", 2, 1, "0"},
      // A run may end with the pointer down, as a window closed during a drag does.
      {"drag List 0 -100 1 held\n", 1, 0, "-100"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.script);
    ASSERT_TRUE(runner.run_line("load 0"));
    ASSERT_TRUE(runner.run_line("frames 1"));
    const std::int64_t before = session.runtime().frame();
    messages.clear();
    EXPECT_EQ(runner.run_script(std::string(row.script) + "expect List/Rows.y " + row.rows_y +
                                    "\nexpect Hits:Probe.hits " + std::to_string(row.hits) + "\n",
                                "t.script"),
              ExitStatus::held)
        << ::testing::PrintToString(messages);
    EXPECT_EQ(session.runtime().frame() - before, row.frames);
    // Let go, for the next row's scene.
    (void)runner.run_line("drag-on 0 0 1");
  }
}

TEST_F(FingerReachTest, APointerLineThatDoesNotFitTheHeldPointerIsRefusedWhenChecked) {
  const std::pair<const char*, const char*> rows[] = {
      {"frames 1\ndrag-on 0 10 2\n",
       "t.script:2: drag-on moves on a pointer that a drag ... held left down, and none is down"},
      {"drag List 0 -100 2\ndrag-on 0 10\n", "t.script:2: drag-on moves on a pointer"},
      {"drag List 0 -10 1 held\ndrag-on 0 10 1\ndrag-on 0 5 1\n",
       "t.script:3: drag-on moves on a pointer"},
      {"tap 5 5 & drag-on 0 10 1\n", "t.script:1: drag-on moves on a pointer"},
      {"drag List 0 -100 2 held\nframes 2\ndrag List 0 10\n",
       "t.script:3: drag: the pointer is still down from the held drag of line 1; drag-on moves it "
       "on and lets it go"},
      {"drag List 0 -100 2 held\ndrag-on 0 1 1 held\nkey Escape & drag List 0 10 2\n",
       "t.script:3: drag: the pointer is still down from the held drag of line 1"},
      {"drag List 0 -100 2 held\nhold Free 1\n",
       "t.script:2: hold: the pointer is still down from the held drag of line 1"},
      {"drag List 0 -100 2 held & drag-on 0 1\n", "t.script:1: one drag a line"},
      {"drag List 0 -100 held 2\n", "t.script:1: drag takes PATH DX DY [FRAMES] [held]"},
      {"drag List 0 -100 2 held\ndrag-on 0 10 0\n",
       "t.script:2: drag-on takes DX DY [FRAMES] [held] (FRAMES a whole number >= 1), not \"0\""},
      {"drag List 0 -100 2 held\ndrag-on List 0 10\n", "t.script:2: drag-on takes DX DY"},
  };
  const std::int64_t before = session.runtime().frame();
  for (const auto& [script, reason] : rows) {
    SCOPED_TRACE(script);
    messages.clear();
    EXPECT_EQ(runner.run_script(script, "t.script"), ExitStatus::invalid);
    ASSERT_FALSE(messages.empty());
    EXPECT_THAT(messages[0], HasSubstr(reason));
  }
  EXPECT_EQ(session.runtime().frame(), before);
  // The console's lines meet the same rule as they run.
  const LineOutcome alone = runner.run_line("drag-on 0 10 1");
  ASSERT_FALSE(alone);
  EXPECT_EQ(alone.problem().kind, Problem::Kind::invalid);
  EXPECT_THAT(alone.problem().what, HasSubstr("drag-on moves on a pointer"));
  EXPECT_EQ(session.runtime().frame(), before);
}

TEST_F(FingerReachTest, LinesThatChangeTheAppBetweenFramesAreToldAsWritten) {
  std::vector<std::string> told;
  runner.set_line_observer([&told](const std::string& line) { told.push_back(line); });
  ASSERT_EQ(runner.run_script("press List/Rows/Top\n"
                              "call Hits Probe.Say \"two words\"\n"
                              "call Hits Probe.Ping\n"
                              "set Hits:Probe.ratio 0.1\n"
                              "set Hits:Probe.note \"a note\"\n"
                              "deactivate Away\n"
                              "scroll List/Rows - -12.5\n"
                              "load 1\n"
                              "frames 2\n"
                              "tap Free\n"
                              "key Ctrl+Q\n"
                              "expect Hits:Probe.hits 100\n",  // the scene loaded anew
                              "t.script"),
            ExitStatus::held)
      << ::testing::PrintToString(messages);
  EXPECT_THAT(told, ElementsAre("press List/Rows/Top", "call Hits Probe.Say \"two words\"",
                                "call Hits Probe.Ping", "set Hits:Probe.ratio 0.1",
                                "set Hits:Probe.note \"a note\"", "deactivate Away",
                                "scroll List/Rows - -12.5", "load 1"));
}

}  // namespace
}  // namespace bv
