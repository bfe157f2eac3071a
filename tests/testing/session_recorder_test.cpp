// The recorder writes a frame's input as the frame it came in: the pointer's gestures go through
// the same router as a window's, with the recorder hearing them, and the script it writes is
// replayed headless to the same frame count (its closing `expect frame`), presses and scroll. A
// drag's line takes the input of its first frame before it began and of its last frame after
// its release; a drag that other input interrupts is held across lines, so the replay's pointer
// lifts only where the window's did (the list pages: a lift too early settles it elsewhere).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/app_session.h"
#include "input/gesture_router.h"
#include "script/scenario_runner.h"
#include "testing/session_recorder.h"
#include "tests/support/content_folder.h"
#include "tests/support/probe_components.h"

namespace bv {
namespace {

using ::testing::HasSubstr;

constexpr float frame_delta = 0.02f;

// A paging vertical list of rows 150 pixels tall in a view 400 pixels tall, the first a button; a
// button below it.
constexpr const char* objects = R"([
  { "name": "List", "rect": [0, 0, 1080, 400],
    "components": [ { "type": "ScrollView", "content": "List/Rows", "horizontal": false, "paging": true } ],
    "children": [ { "name": "Rows", "rect": [0, 0, 1080, 1200], "children": [
      { "name": "Top", "rect": [0, 0, 1080, 150],
        "components": [ { "type": "Panel" }, { "type": "Button", "onPress": [ { "target": "Hits", "call": "Probe.Hit", "arg": 1 } ] } ] },
      { "name": "Row2", "rect": [0, 150, 1080, 150] }, { "name": "Row3", "rect": [0, 300, 1080, 150] },
      { "name": "Row4", "rect": [0, 450, 1080, 150] }, { "name": "Row5", "rect": [0, 600, 1080, 150] },
      { "name": "Row6", "rect": [0, 750, 1080, 150] }, { "name": "Row7", "rect": [0, 900, 1080, 150] } ] } ] },
  { "name": "Free", "rect": [0, 1000, 400, 200],
    "components": [ { "type": "Panel" }, { "type": "Button", "onPress": [ { "target": "Hits", "call": "Probe.Hit", "arg": 100 } ] } ] },
  { "name": "Hits", "components": [ { "type": "Probe" } ] }
])";

// One frame of the user's input, given in the order the window's events came.
using FrameEvents = std::function<void(PointerGestures& pointer, std::vector<Key>& keys)>;

void tap(PointerGestures& pointer, PointerId finger, Vec2 at) {
  pointer.down(finger, at);
  pointer.up(finger, at);
}

class SessionRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.single_scene(objects); }

  // The session as a window plays it: each frame's events through the router the recorder hears,
  // then the recording with what the scene shows at the end.
  std::string record(const std::vector<FrameEvents>& frames) {
    const std::unique_ptr<AppSession> made = made_session();
    AppSession& session = *made;
    Runtime& runtime = session.runtime();
    SessionRecorder recorder(runtime, frame_delta, session.content().screen, nullptr);
    GestureRouter router;
    router.set_observer(recorder.gesture_observer());
    PointerGestures pointer;
    std::vector<Key> keys;
    runtime.set_input_phase([&] {
      for (const Key key : keys) {
        recorder.key(key);
        router.route_key(runtime, key);
      }
      keys.clear();
      for (const Gesture& gesture : pointer.pending()) router.route(runtime, gesture);
      pointer.clear();
    });
    EXPECT_TRUE(session.start(0));
    runtime.step(frame_delta);
    for (const FrameEvents& events : frames) {
      events(pointer, keys);
      runtime.step(frame_delta);
    }
    runtime.step(frame_delta);
    return recorder.script() + "expect Hits:Probe.hits " + read(session, "Hits:Probe.hits") +
           "\nexpect List/Rows.y " + read(session, "List/Rows.y") + "\n";
  }

  ExitStatus replay(const std::string& script, std::vector<std::string>& messages) {
    const std::unique_ptr<AppSession> made = made_session();
    AppSession& session = *made;
    EXPECT_TRUE(session.start(0));
    SteppingDriver driver(session.runtime());
    ScenarioRunner runner(session, driver, frame_delta,
                          [&messages](std::string_view m) { messages.emplace_back(m); });
    return runner.run_script(script, "recorded.script");
  }

  std::unique_ptr<AppSession> made_session() {
    auto session = std::make_unique<AppSession>(
        HostConfig{default_settings(), NumberFormat{}}, frame_delta, [](std::string_view) {},
        [](std::string_view) {});
    test::register_probes(session->runtime().registry());
    const Result<Content>& load = session->load_content(folder.path());
    EXPECT_TRUE(load) << to_text(load.problem());
    return session;
  }

  static std::string read(AppSession& session, const std::string& query) {
    SteppingDriver driver(session.runtime());
    ScenarioRunner runner(session, driver, frame_delta, {});
    const std::string printed = message_of(runner.run_line("print " + query));
    return printed.substr(printed.find(" = ") + 3);
  }

  test::ContentFolder folder;
};

TEST_F(SessionRecorderTest, InputInADragsFramesIsWrittenInItsFrameAndReplaysToTheSameEnd) {
  const Vec2 on_list{540, 350};
  const Vec2 on_free{200, 1100};
  struct Case {
    const char* name;
    std::vector<FrameEvents> frames;
    const char* line;  // the line the frames' input is written as
  };
  const Case cases[] = {
      {"a tap and a turn after the drag's release, in its last frame",
       {[&](PointerGestures& p, auto&) { p.down(on_list); },
        [&](PointerGestures& p, auto&) {
          p.move({540, 250});
        },
        [&](PointerGestures& p, auto&) {
          p.move({540, 150});
          p.up({540, 150});
          tap(p, 1, on_free);
          p.wheel(on_list, {0, 50});
        }},
       "drag List 0 -200 2 & tap 200 1100 & wheel List 0 50"},
      {"a key and a tap before the drag began, in its first frame",
       {[&](PointerGestures& p, std::vector<Key>& keys) {
          keys.push_back(Key::escape);
          tap(p, 1, {540, 100});
          p.down(on_list);
          p.move({540, 250});
        },
        [&](PointerGestures& p, auto&) {
          p.up({540, 150});
        }},
       "key Escape & tap 540 100 & drag List 0 -200 2"},
      // The first finger's drag goes on scrolling after it, in a drag-on of the same pointer.
      {"a second finger's tap in the middle of a drag",
       {[&](PointerGestures& p, auto&) {
          p.down(on_list);
          p.move({540, 250});
        },
        [&](PointerGestures& p, auto&) {
          p.move({540, 150});
          tap(p, 1, on_free);
        },
        [&](PointerGestures& p, auto&) {
          p.up({540, 50});
        }},
       "drag List 0 -200 2 held & tap 200 1100\ndrag-on 0 -100 1"},
      {"a second finger's tap while the first holds still",
       {[&](PointerGestures& p, auto&) {
          p.down(on_list);
          p.move({540, 250});
        },
        [&](PointerGestures& p, auto&) { tap(p, 1, on_free); },
        [&](PointerGestures& p, auto&) {
          p.move({540, 150});
        },
        [&](PointerGestures& p, auto&) {
          p.up({540, 150});
        }},
       "drag List 0 -100 1 held\ntap Free\ndrag-on 0 -100 2"},
      // Keys come first in a frame: the drag goes on after it, in the key's line.
      {"a key in the middle of a drag",
       {[&](PointerGestures& p, auto&) {
          p.down(on_list);
          p.move({540, 250});
        },
        [&](PointerGestures& p, std::vector<Key>& keys) {
          keys.push_back(Key::escape);
          p.move({540, 150});
        },
        [&](PointerGestures& p, auto&) {
          p.up({540, 50});
        }},
       "drag List 0 -100 1 held\nkey Escape & drag-on 0 -200 2"},
      {"a key while the pointer holds still, then its lift",
       {[&](PointerGestures& p, auto&) {
          p.down(on_list);
          p.move({540, 250});
        },
        [&](PointerGestures&, std::vector<Key>& keys) { keys.push_back(Key::escape); },
        [&](PointerGestures& p, auto&) {
          p.up({540, 250});
        }},
       "drag List 0 -100 1 held\nkey Escape\ndrag-on 0 0 1"},
      // Let go frames after its last move: released there, not with the move.
      {"a lift frames after the last move",
       {[&](PointerGestures& p, auto&) {
          p.down(on_list);
          p.move({540, 250});
        },
        [&](PointerGestures&, auto&) {},
        [&](PointerGestures& p, auto&) {
          p.up({540, 250});
        }},
       "drag List 0 -100 3"},
      {"a session that ends with the pointer down",
       {[&](PointerGestures& p, auto&) {
         p.down(on_list);
         p.move({540, 250});
       }},
       "drag List 0 -100 1 held\nframes 1"},
      {"a tap in the frame after the drag's last one",
       {[&](PointerGestures& p, auto&) { p.down(on_list); },
        [&](PointerGestures& p, auto&) {
          p.up({540, 250});
        },
        [&](PointerGestures& p, auto&) { tap(p, 1, on_free); }},
       "drag List 0 -100 1\ntap Free"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string script = record(row.frames);
    EXPECT_THAT(script, HasSubstr(std::string("\n") + row.line + "\n"));
    std::vector<std::string> messages;
    EXPECT_EQ(replay(script, messages), ExitStatus::held)
        << ::testing::PrintToString(messages) << "\nthe recording:\n"
        << script;
  }
}

}  // namespace
}  // namespace bv
