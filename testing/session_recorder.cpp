#include "testing/session_recorder.h"

#include "core/class_info.h"
#include "core/label.h"
#include "core/scene_object.h"
#include "engine/ui_components.h"
#include "input/hit_testing.h"
#include "sim/sim_ad_network.h"
#include "testing/component_walk.h"
#include "unlock/song_states.h"

namespace bv {
namespace {

std::string frames_line(std::int64_t count) {
  return line_text(RunFrames{count});
}

std::string expect_line(std::string query, std::string value) {
  Query read;
  read.written = std::move(query);
  return line_text(ExpectValue{std::move(read), std::move(value)});
}

}  // namespace

SessionRecorder::SessionRecorder(Runtime& runtime, float delta_seconds, ScreenSize screen,
                                 const SimAdNetwork* network)
    : m_runtime(&runtime), m_network(network), m_delta_seconds(delta_seconds), m_screen(screen) {
  m_lines.push_back("# Recorded by beatvolt run --record; replay with beatvolt play.");
  m_lines.push_back(line_text(SetDelta{delta_seconds}));
  runtime.add_frame_listener(*this);
}

SessionRecorder::~SessionRecorder() {
  m_runtime->remove_frame_listener(*this);
}

GestureRouter::Observer SessionRecorder::gesture_observer() {
  return {[this](const SceneObject& control, Vec2 point) { tapped(control, point); },
          [this](const SceneObject& view, const Gesture& gesture) {
            if (gesture.kind == Gesture::Kind::wheel)
              wheeled(view, gesture.delta);
            else
              dragged(view, gesture);
          },
          [this](PointerId pointer) { released(pointer); }};
}

void SessionRecorder::on_frame_start(double /*frame_time*/) {
  // The inspector's time scale and steps change the delta: the replay's frames follow.
  const float delta = m_runtime->delta();
  if (delta == m_delta_seconds) return;
  end_drag();
  catch_up(false);
  m_lines.push_back(line_text(SetDelta{delta}));
  m_delta_seconds = delta;
}

void SessionRecorder::catch_up(bool through) {
  const std::int64_t target = m_runtime->frame() - (through ? 0 : 1);
  if (target > m_written_frame) m_lines.push_back(frames_line(target - m_written_frame));
  m_written_frame = std::max(m_written_frame, target);
}

void SessionRecorder::end_drag() {
  if (!m_drag) return;
  const FrameInput written = write_drag(*m_drag, m_lines, m_written_frame);
  if (m_drag->released)
    m_held.reset();
  else
    m_held = HeldDrag{m_drag->path, m_drag->pointer, m_lines.size() - 1, written};
  m_drag.reset();
  m_input_frame = -1;
}

FrameInput SessionRecorder::write_drag(const OpenDrag& drag, std::vector<std::string>& lines,
                                       std::int64_t& written_frame) {
  // The drag's frames replay as one line from its first frame.
  const std::int64_t before = drag.first_frame - 1 - written_frame;
  if (before > 0) lines.push_back(frames_line(before));
  FrameInput line = drag.before;
  line.drag = Drag{drag.continues ? std::string() : drag.path, drag.delta,
                   drag.last_frame - drag.first_frame + 1, !drag.released, drag.continues};
  line.before_drag = line.pointer.size();
  line.pointer.insert(line.pointer.end(), drag.after.begin(), drag.after.end());
  lines.push_back(line_text(line));
  written_frame = drag.last_frame;
  return line;
}

void SessionRecorder::open_drag(std::string path, PointerId pointer, bool continues) {
  const std::int64_t frame = m_runtime->frame();
  m_drag = OpenDrag{std::move(path),    pointer, {}, frame, frame, continues, false,
                    take_frame_input(), {}};
}

void SessionRecorder::let_go_held() {
  if (m_drag && !m_drag->released) {
    m_drag->released = true;
    end_drag();
  }
  if (!m_held) return;
  m_held->written.drag->held = false;
  m_lines[m_held->line] = line_text(m_held->written);
  m_held.reset();
}

void SessionRecorder::input_line(std::string line) {
  end_drag();
  catch_up(false);
  m_lines.push_back(std::move(line));
  m_written_frame = m_runtime->frame();
}

void SessionRecorder::tapped(const SceneObject& control, Vec2 point) {
  // By path, where the replay's finger on the path presses the same control (so the recording
  // reads and survives a moved layout); else at the pixel. A replay finds a path's point before
  // its frame, so a tap after other input of its frame (which may have moved things) is by pixel.
  const Tap at_pixel{point, {}};
  if (in_drag_frame()) {
    m_drag->after.emplace_back(at_pixel);
    return;
  }
  const FingerReach reach = finger_reach(m_runtime->world(), control, m_screen);
  if (!joins_frame_input() && reach.point &&
      topmost_button_at(m_runtime->world(), *reach.point) == control.find_component<Button>()) {
    frame_input(std::nullopt, Tap{{}, control.path()});
  } else {
    frame_input(std::nullopt, at_pixel);
  }
}

void SessionRecorder::dragged(const SceneObject& view, const Gesture& gesture) {
  const std::int64_t frame = m_runtime->frame();
  if (gesture.begins) {
    // A script holds one pointer: a second one's drag lets the first go.
    if (m_held || (m_drag && !m_drag->released && m_drag->pointer != gesture.pointer))
      let_go_held();
    end_drag();
    open_drag(view.path(), gesture.pointer, false);
  } else if (m_drag && !m_drag->released) {
    // Input after its last move, in a frame before this one, came between: the piece ends held
    // there and the drag goes on in a drag-on. (Moves in the frame of that input stay with it.)
    if (!m_drag->after.empty() && m_drag->last_frame != frame) {
      end_drag();
      open_drag(m_held->path, m_held->pointer, true);
    }
  } else if (!m_drag && m_held) {
    open_drag(m_held->path, m_held->pointer, true);
  } else {
    // Its beginning went unheard: a drag of its own on the view.
    end_drag();
    open_drag(view.path(), gesture.pointer, false);
  }
  m_drag->delta.x += gesture.delta.x;
  m_drag->delta.y += gesture.delta.y;
  m_drag->last_frame = frame;
}

void SessionRecorder::released(PointerId pointer) {
  const std::int64_t frame = m_runtime->frame();
  if (m_drag && !m_drag->released && m_drag->pointer == pointer) {
    // Nothing came since its last move, or only in this frame: it ends here, let go.
    if (m_drag->after.empty() || m_drag->last_frame == frame) {
      m_drag->released = true;
      m_drag->last_frame = frame;
      return;
    }
    end_drag();
  }
  if (m_drag || !m_held || m_held->pointer != pointer) return;
  // Let go where it is, in a drag-on of no way.
  open_drag(m_held->path, m_held->pointer, true);
  m_drag->released = true;
}

FrameInput SessionRecorder::take_frame_input() {
  if (m_input_frame != m_runtime->frame() || m_lines.empty()) return {};
  // The line ran this frame; the drag's line runs it now.
  m_lines.pop_back();
  m_written_frame = m_runtime->frame() - 1;
  m_input_frame = -1;
  return FrameInput{m_frame_keys, m_frame_pointer, std::nullopt, 0};
}

void SessionRecorder::wheeled(const SceneObject& view, Vec2 turn) {
  const Wheel wheel{view.path(), turn};
  if (in_drag_frame()) {
    m_drag->after.emplace_back(wheel);
    return;
  }
  frame_input(std::nullopt, wheel);
}

void SessionRecorder::key(Key key) {
  frame_input(key, std::nullopt);
}

bool SessionRecorder::in_drag_frame() const {
  return m_drag && m_drag->last_frame == m_runtime->frame();
}

bool SessionRecorder::joins_frame_input() const {
  return m_runtime->frame() == m_input_frame && !m_drag && !m_lines.empty();
}

void SessionRecorder::frame_input(std::optional<Key> key,
                                  std::optional<std::variant<Tap, Wheel>> pointer_part) {
  // The input of one frame replays in one frame: one line, its keys first (Ctrl, then Q), then
  // the pointer's parts in order, as the frame's input phase took them.
  const bool joins = joins_frame_input();
  if (!joins) {
    m_frame_keys.clear();
    m_frame_pointer.clear();
  }
  if (key) m_frame_keys.push_back(*key);
  if (pointer_part) m_frame_pointer.push_back(*std::move(pointer_part));
  std::string line = line_text(FrameInput{m_frame_keys, m_frame_pointer, std::nullopt, 0});
  if (joins) {
    m_lines.back() = std::move(line);
    return;
  }
  input_line(std::move(line));
  m_input_frame = m_runtime->frame();
}

void SessionRecorder::acted(const std::string& line) {
  end_drag();
  catch_up(true);
  m_lines.push_back(line);
  m_input_frame = -1;
}

std::string SessionRecorder::script() const {
  // What is still open: a drag under way (held, when the pointer is still down), the frames since
  // the last line.
  std::vector<std::string> lines = m_lines;
  std::int64_t written = m_written_frame;
  if (m_drag) write_drag(*m_drag, lines, written);
  if (m_runtime->frame() > written) lines.push_back(frames_line(m_runtime->frame() - written));
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out + closing_expects();
}

std::string SessionRecorder::closing_expects() const {
  std::string out = "# What the app shows at the end.\n";
  auto expect = [&out](const std::string& query, const std::string& value) {
    out += expect_line(query, value) + "\n";
  };
  expect("frame", std::to_string(m_runtime->frame()));
  auto visit = [&](const Component& component) {
    const std::optional<SongUnlock> song = song_unlock_of(component);
    if (!song || song->timer == nullptr || song->lock == nullptr) return;
    const SceneObject* timer = song->timer;
    const SceneObject* lock = song->lock;
    expect(lock->path() + ".active", query_text(lock->active_self()));
    expect(timer->path() + ".active", query_text(timer->active_self()));
    if (const Label* label = timer->find_component<Label>())
      expect(timer->path() + ".text", label->get_text());
  };
  each_component(m_runtime->world(), visit);
  if (const ClassInfo* manager = m_runtime->registry().find("Admanager")) {
    if (const ClassValueInfo* counter = manager->find_class_value("counter"))
      expect("Admanager.counter", counter->text());
  }
  if (m_network != nullptr) {
    const AdNetworkSnapshot ads = m_network->snapshot();
    expect("ads.showing", std::string(to_text(ads.screen.showing())));
    expect("ads.banner", std::string(to_text(ads.screen.banner)));
  }
  return out;
}

}  // namespace bv
