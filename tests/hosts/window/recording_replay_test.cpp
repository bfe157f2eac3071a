// Recordings replay exactly, as a property: sessions of the monkey's random user on the shipped
// content, played through the window's own input path (SDL's dummy video driver: pointer and key
// events pushed into the window's queue, the services answered by taps on their overlays, the
// network switched and scenes loaded by script lines), recorded as `run --record` records them,
// then replayed headless by `beatvolt play`. Now and then a key comes in the same frame as a
// tap, a second finger taps beside the first, a key or a second finger's tap comes while a drag's
// pointer is down, a tap in the frame a drag ends or a second one in the frame of an answer on an
// overlay. The replay must pass the recording's own closing
// expects and read the whole scene as the window left it: every object's flag and position, every
// label, every field of every component.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/class_info.h"
#include "core/label.h"
#include "engine/ui_components.h"
#include "hosts/app_session.h"
#include "hosts/sim_extensions.h"
#include "hosts/window/window_extension.h"
#include "script/scenario_runner.h"
#include "script/script_words.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "testing/component_walk.h"
#include "testing/monkey_user.h"
#include "testing/session_recorder.h"
#include "tests/support/dummy_sdl_drivers.h"
#include "tests/support/process_output.h"
#include "tests/support/temp_dir.h"

namespace bv {
namespace {

const std::filesystem::path content_folder = std::filesystem::path(BEATVOLT_SOURCE_DIR) / "content";
// Long frames keep the drawn frames few: a rewarded video's 5 seconds are 100 of them.
constexpr float frame_delta = 0.05f;

// The window's frames without its real-time pacing: its events, then a step by the fixed delta
// through the window host's input and draw phases.
class DummyWindowFrames final : public FrameDriver, public UserInput {
 public:
  DummyWindowFrames(Runtime& runtime, WindowExtension& window)
      : m_runtime(&runtime), m_window(&window) {}
  void frame(float delta_seconds) override {
    if (m_push && --m_frames_to_push == 0) std::exchange(m_push, {})();
    m_window->host().pump_events();
    m_runtime->step(delta_seconds);
  }
  // Events that come in the `count`th frame from now, after what the script gives it.
  void push_in_frame(int count, std::function<void()> push) {
    m_frames_to_push = count;
    m_push = std::move(push);
  }
  UserInput& input() override { return *this; }
  PointerGestures& gestures() override { return m_window->host().gestures(); }
  void press_key(Key key) override { m_window->host().press_key(key); }

 private:
  Runtime* m_runtime;
  WindowExtension* m_window;
  int m_frames_to_push = 0;
  std::function<void()> m_push;
};

void push_keys(const std::vector<SDL_Keycode>& keys) {
  for (const SDL_Keycode key : keys) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError();
  }
}

// Fingers down on the screen's points, then up, all in the events of one frame.
void push_fingers(WindowHost& host, ScreenSize screen, const std::vector<Vec2>& points) {
  const Uint32 window = SDL_GetWindowID(SDL_RenderGetWindow(&host.window().renderer()));
  for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    for (std::size_t finger = 0; finger < points.size(); ++finger) {
      SDL_Event event{};
      event.type = type;
      event.tfinger.touchId = 1;
      event.tfinger.fingerId = static_cast<SDL_FingerID>(finger + 1);
      event.tfinger.x = points[finger].x / static_cast<float>(screen.width);
      event.tfinger.y = points[finger].y / static_cast<float>(screen.height);
      event.tfinger.windowID = window;
      ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError();
    }
  }
}

// The point of the monkey's `tap X Y`.
Vec2 tapped_point(const std::string& line) {
  std::istringstream words(line.substr(4));
  Vec2 point;
  words >> point.x >> point.y;
  return point;
}

// The scene as expect lines: what the replay must read as the window left it.
void scene_expects(const SceneObject& object, std::string& out) {
  if (object.is_destroyed()) return;
  const std::string path = object.path();
  const auto expect = [&out](const std::string& query, const std::string& value) {
    out += "expect " + quoted_word(query) + " " + quoted_word(value) + "\n";
  };
  expect(path + ".active", query_text(object.active_self()));
  expect(path + ".x", query_text(object.transform().local_position.x));
  expect(path + ".y", query_text(object.transform().local_position.y));
  if (const Label* label = object.find_component<Label>())
    expect(path + ".text", label->get_text());
  std::vector<std::string> classes;
  for (const auto& component : object.components()) {
    const ClassInfo& info = component->class_info();
    // A query reads the first component of its class.
    if (std::find(classes.begin(), classes.end(), info.name) != classes.end()) continue;
    classes.push_back(info.name);
    for (const FieldInfo& field : info.fields) {
      if (field.text) expect(path + ":" + info.name + "." + field.name, field.text(*component));
    }
  }
  for (const auto& child : object.children()) scene_expects(*child, out);
}

class RecordingReplay : public ::testing::TestWithParam<std::uint64_t> {
 protected:
  void SetUp() override {
    test::use_dummy_sdl_drivers();
    const Result<Content>& load = session.load_content(content_folder);
    ASSERT_TRUE(load) << to_text(load.problem());
    attach_simulated_services(session, NetworkSettings{}, "");
    network = session.services().ads.get();
    share = session.services().share.get();
    auto made = std::make_unique<WindowExtension>(BorrowedServices{
        session.runtime(), session.content().screen, session.services(), [](std::string_view) {}});
    window = made.get();
    session.add_extension(std::move(made));
  }

  // A drag of the test's own on a scroll view that shows, as the monkey's user drags (its drags
  // are few among its lines, and a drag is where other input comes while a pointer is down).
  std::string own_drag(std::mt19937_64& random) {
    std::vector<const ScrollView*> views;
    auto visit = [&views](const Component& component) {
      const auto* view = dynamic_cast<const ScrollView*>(&component);
      if (view != nullptr && view->object().active_in_hierarchy()) views.push_back(view);
    };
    each_component(session.runtime().world(), visit);
    if (views.empty()) return "frames 1";
    const ScrollView& view =
        *views[std::uniform_int_distribution<std::size_t>(0, views.size() - 1)(random)];
    const int way = std::uniform_int_distribution<int>(-900, 900)(random);
    return "drag " + quoted_word(view.object().path()) + " " +
           std::to_string(view.horizontal ? way : 0) + " " +
           std::to_string(view.horizontal ? 0 : way) + " " +
           std::to_string(std::uniform_int_distribution<int>(2, 20)(random));
  }

  // The user's next action through the window: the monkey's line, its taps as pointer events,
  // its answers to the overlays as taps on them, now and then a key or a chord, alone or in the
  // frame of a tap, now and then a second finger's tap beside the first, a key or a second
  // finger's tap during a drag, a tap in the frame a drag ends, after its release, and a second
  // tap in the frame of an answer, on the same button
  // (gone, but drawn until the frame ends) or elsewhere. Taps in the action's frame after its own
  // go to `same_frame`.
  std::string next_action(MonkeyUser& user, std::mt19937_64& random, DummyWindowFrames& frames,
                          std::vector<std::string>& same_frame) {
    WindowHost& host = window->host();
    const auto tap_at = [](Vec2 point) {
      return "window-tap " + query_text(point.x) + " " + query_text(point.y);
    };
    const auto answer = [&](Vec2 button) {
      switch (std::uniform_int_distribution<int>(0, 2)(random)) {
        case 0:
          same_frame.push_back(tap_at(button));
          break;
        case 1: {
          const std::string other = user.next_line(session.runtime());
          if (other.starts_with("tap ")) same_frame.push_back("window-" + other);
          break;
        }
        default:
          break;
      }
      return tap_at(button);
    };
    if (share->prompt_on_screen()) {
      if (const auto button = host.overlay_point(OverlayAction::close)) return answer(*button);
    }
    const auto some_keys = [&random] {
      static const std::vector<std::vector<SDL_Keycode>> keys = {
          {SDLK_ESCAPE}, {SDLK_F2}, {SDLK_LCTRL, SDLK_q}, {SDLK_LSHIFT, SDLK_F2}};
      push_keys(keys[std::uniform_int_distribution<std::size_t>(0, 3)(random)]);
    };
    if (std::uniform_int_distribution<int>(0, 19)(random) == 0) {
      some_keys();
      return "frames 1";
    }
    std::string line = user.next_line(session.runtime());
    if (line.starts_with("tap ") && std::uniform_int_distribution<int>(0, 4)(random) == 0)
      line = own_drag(random);
    if (line.starts_with("frames ")) {
      // The user's idle stretches, shortened: these frames are drawn.
      return "frames " + std::to_string(std::min(60LL, std::stoll(line.substr(7))));
    }
    if (line.starts_with("tap ")) {
      switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
          some_keys();  // in the tap's frame
          break;
        case 1: {
          const std::string other = user.next_line(session.runtime());
          if (!other.starts_with("tap ")) break;
          push_fingers(host, session.content().screen, {tapped_point(line), tapped_point(other)});
          return "frames 1";
        }
        default:
          break;
      }
      return "window-" + line;
    }
    if (line == "ads reward") return "frames 110";  // the video earns it once it has played
    if (line == "ads close" || line == "share close" || line == "ads leave") {
      const auto button =
          host.overlay_point(line == "ads leave" ? OverlayAction::leave_app : OverlayAction::close);
      return button ? answer(*button) : "frames 20";
    }
    if (line == "share prompt") {
      push_keys({SDLK_F2});
      return "frames 1";
    }
    if (line.starts_with("drag ")) {
      const int drag_frames = std::stoi(line.substr(line.rfind(' ') + 1));
      // A frame while its pointer is down (the monkey's drags take 2 frames or more).
      const int during = std::uniform_int_distribution<int>(1, drag_frames - 1)(random);
      const std::string other = user.next_line(session.runtime());
      const auto second_finger = [this, point = tapped_point(other)] {
        push_fingers(window->host(), session.content().screen, {point});
      };
      switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
        case 3:
          frames.push_in_frame(during, some_keys);
          break;
        case 1:
          if (other.starts_with("tap ")) frames.push_in_frame(during, second_finger);
          break;
        case 2:
          // In its last frame, after the release.
          if (other.starts_with("tap ")) frames.push_in_frame(drag_frames, second_finger);
          break;
      }
    }
    return line;  // drags through the pointer; network switches and loads as script lines
  }

  test::Outcome replay(const std::filesystem::path& script) {
    const auto out = scratch.path() / "out.txt";
    const auto err = scratch.path() / "err.txt";
    const std::string command = "'" + std::string(BEATVOLT_BINARY) + "' play --content '" +
                                content_folder.string() + "' '" + script.string() + "' >'" +
                                out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::slurp(out), test::slurp(err)};
  }

  AppSession session{HostConfig{default_settings(), NumberFormat{}}, frame_delta,
                     [](std::string_view) {}, [](std::string_view) {}};
  SimAdNetwork* network = nullptr;
  SimShareService* share = nullptr;
  WindowExtension* window = nullptr;
  test::TempDir scratch;
};

TEST_P(RecordingReplay, ASessionOfRandomUserActionsReplaysHeadlessToTheSameScene) {
  Runtime& runtime = session.runtime();
  DummyWindowFrames frames(runtime, *window);
  ScenarioRunner runner(session, frames, frame_delta, {});
  SessionRecorder recorder(runtime, frame_delta, session.content().screen, network);
  window->host().set_gesture_observer(recorder.gesture_observer());
  window->add_user_observer({[&](const std::string& line) { recorder.acted(line); },
                             [&](Key key) { recorder.key(key); },
                             {}});
  runner.set_line_observer([&](const std::string& line) { recorder.acted(line); });
  ASSERT_TRUE(session.start(0));

  std::mt19937_64 random(GetParam());
  MonkeyUser user(GetParam(), static_cast<int>(session.content().scenes.size()),
                  session.content().screen, network, share);
  std::string actions;
  for (int i = 0; i < 60; ++i) {
    std::vector<std::string> same_frame;
    const std::string line = next_action(user, random, frames, same_frame);
    actions += line + "\n";
    // A line the app refuses now (a drag on a view that went) is the user's miss, not the run's.
    (void)runner.run_line(line);
    for (const std::string& tap : same_frame) {
      actions += tap + "\n";
      (void)runner.run_line(tap);
    }
    if (line.starts_with("window-tap ")) (void)runner.run_line("frames 1");  // the tap's frame
  }

  std::string script = recorder.script();
  // The session had frames with several inputs: each is one line.
  EXPECT_NE(script.find(" & "), std::string::npos) << script;
  // And drags that other input interrupted: each is held across lines.
  EXPECT_NE(script.find(" held"), std::string::npos) << script;
  for (const auto& root : runtime.world().roots()) scene_expects(*root, script);
  const auto file = scratch.write("recorded.script", script);
  const test::Outcome replayed = replay(file);
  EXPECT_EQ(replayed.status, 0) << replayed.err << "\nthe recording:\n"
                                << test::slurp(file).substr(0, 6000) << "\nthe actions:\n"
                                << actions;
}

// CI runs a few seeds; each session is some thousands of drawn frames.
INSTANTIATE_TEST_SUITE_P(Seeds, RecordingReplay, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace bv
