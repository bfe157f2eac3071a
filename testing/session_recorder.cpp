#include "testing/session_recorder.h"

#include "core/class_info.h"
#include "core/label.h"
#include "core/scene_object.h"
#include "input/keys.h"
#include "script/script_words.h"
#include "sim/sim_ad_network.h"
#include "testing/component_walk.h"
#include "unlock/song_states.h"

namespace bv {
namespace {

std::string number(float value) {
  return query_text(value);
}

}  // namespace

SessionRecorder::SessionRecorder(Runtime& runtime, float delta_seconds, const SimAdNetwork* network)
    : m_runtime(&runtime), m_network(network) {
  m_lines.push_back("# Recorded by beatvolt run --record; replay with beatvolt play.");
  m_lines.push_back("dt " + number(delta_seconds));
}

void SessionRecorder::catch_up(bool through) {
  const std::int64_t target = m_runtime->frame() - (through ? 0 : 1);
  if (target > m_written_frame)
    m_lines.push_back("frames " + std::to_string(target - m_written_frame));
  m_written_frame = std::max(m_written_frame, target);
}

void SessionRecorder::end_drag() {
  if (!m_drag) return;
  const Drag drag = *m_drag;
  m_drag.reset();
  // The drag's frames replay as one line from its first frame.
  const std::int64_t frames = drag.last_frame - drag.first_frame + 1;
  const std::int64_t before = drag.first_frame - 1 - m_written_frame;
  if (before > 0) m_lines.push_back("frames " + std::to_string(before));
  m_lines.push_back("drag " + quoted_word(drag.path) + " " + number(drag.delta.x) + " " +
                    number(drag.delta.y) + " " + std::to_string(frames));
  m_written_frame = drag.last_frame;
}

void SessionRecorder::tapped(const SceneObject& control) {
  end_drag();
  catch_up(false);
  m_lines.push_back("tap " + quoted_word(control.path()));
  m_written_frame = m_runtime->frame();
}

void SessionRecorder::dragged(const SceneObject& view, Vec2 delta, bool begins) {
  const std::int64_t frame = m_runtime->frame();
  if (begins || !m_drag) {
    end_drag();
    m_drag = Drag{view.path(), {}, frame, frame};
  }
  m_drag->delta.x += delta.x;
  m_drag->delta.y += delta.y;
  m_drag->last_frame = frame;
}

void SessionRecorder::wheeled(const SceneObject& view, Vec2 turn) {
  end_drag();
  catch_up(false);
  m_lines.push_back("wheel " + quoted_word(view.path()) + " " + number(turn.x) + " " +
                    number(turn.y));
  m_written_frame = m_runtime->frame();
}

void SessionRecorder::key(Key key) {
  end_drag();
  catch_up(false);
  m_lines.push_back("key " + quoted_word(key_name(key)));
  m_written_frame = m_runtime->frame();
}

void SessionRecorder::service(const std::string& line) {
  end_drag();
  catch_up(true);
  m_lines.push_back(line);
}

std::string SessionRecorder::script() const {
  SessionRecorder copy = *this;
  copy.end_drag();
  copy.catch_up(true);
  std::string out;
  for (const std::string& line : copy.m_lines) out += line + "\n";
  return out + closing_expects();
}

std::string SessionRecorder::closing_expects() const {
  std::string out = "# What the app shows at the end.\n";
  auto expect = [&out](const std::string& query, const std::string& value) {
    out += "expect " + quoted_word(query) + " " + quoted_word(value) + "\n";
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
