/*
 * Turns a component's field, an object's active flag or the rewarded video's readiness into text,
 * and from that text sets a label's words, a bar's width or a panel's colour. A part first asks
 * its LookupStamp whether the scene generation moved and hands the answer to BoundValue, which
 * then resolves source and field again and, for parts that run when woken, registers the watches
 * anew. Later reads compare a small state or the field's bytes before building text. The cached
 * pointers are raw, so the stamp has to be checked before any of them is used.
 */
#include "engine/bound_parts.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/class_builder.h"
#include "core/engine.h"
#include "core/label.h"
#include "core/scene_object.h"
#include "core/services/ad_sdk.h"
#include "core/watches.h"
#include "engine/ui_components.h"

namespace bv {
namespace {

constexpr std::string_view rewarded_service = "ads.rewarded";

std::string_view readiness_text(AdReadiness readiness) {
  switch (readiness) {
    case AdReadiness::ready:
      return "ready";
    case AdReadiness::loading:
      return "loading";
    case AdReadiness::unavailable:
      return "unavailable";
  }
  return "loading";
}

// The whole text must be a number: "12.5" gives 12.5, while "12s" and an empty text give none.
std::optional<double> number_of(const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// "true=Stop|false=Play": the text listed for `value`, or the value itself.
std::string_view mapped(std::string_view texts, std::string_view value) {
  // With the texts "true=Stop|false=Play" and the value "false", the first pair does not match and
  // is cut off with its bar, then "false=Play" gives "Play".
  while (!texts.empty()) {
    const std::size_t bar = texts.find('|');
    const std::string_view pair = texts.substr(0, bar);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == value)
      return pair.substr(equals + 1);
    if (bar == std::string_view::npos) break;
    texts.remove_prefix(bar + 1);
  }
  return value;
}

Watches::PollValue readiness_of(const void* video, const void*) {
  return plain_bits(static_cast<const RewardedVideo*>(video)->readiness());
}

// The two pointers must be the component and the FieldInfo that watch_field registered, since the
// casts are unchecked.
Watches::PollValue bits_of(const void* component, const void* field) {
  return static_cast<const FieldInfo*>(field)->bits(*static_cast<const Component*>(component));
}

// Parts that run when woken watch what they show; the others read it every frame anyway.
Watches* watches_of(const Component& reader) {
  return reader.class_info().hooks.has(Hook::when_woken) ? &reader.engine().watches() : nullptr;
}

}  // namespace

bool LookupStamp::moved(const Component& reader) {
  if (m_generation == nullptr) {
    m_generation = &reader.engine().scene_generation();
    m_seen = *m_generation;
    return true;
  }
  if (*m_generation == m_seen) return false;
  m_seen = *m_generation;
  return true;
}

void BoundValue::problem(Component& reader, const std::string& what) {
  // The flag is never reset, so one bound value logs at most one line, even if a later look-up
  // fails for another reason.
  if (m_reported) return;
  m_reported = true;
  reader.engine().log("Error: " + std::string(reader.class_info().name) + " on " +
                      reader.object().path() + ": " + what);
}

void BoundValue::look_up(Component& reader, const Ref<SceneObject>& source,
                         const std::string& field) {
  // Clearing every pointer first drops those from the old generation and lets a failed look-up
  // read as no text.
  m_fresh = true;
  m_video = nullptr;
  m_flag_of = nullptr;
  m_component = nullptr;
  m_field = nullptr;
  Watches* watches = watches_of(reader);
  const SceneObject* object = source.get();
  if (object == nullptr) {
    if (field == rewarded_service) {
      m_video = &reader.engine().ad_sdk().rewarded_video();
      // Its readiness changes as a frame starts or in a call of the main loop, never behind a
      // part in the pass: a read at the pass's start is the one the part would make.
      if (watches != nullptr) watches->on_poll(m_video, nullptr, readiness_of, reader);
      return;
    }
    problem(reader, "'" + field + "' is no service and 'source' is not set");
    return;
  }
  // The object's own flag, as the query PATH.active reads it.
  if (field == "active") {
    m_flag_of = object;
    if (watches != nullptr) watches->on_signal(object, reader);
    return;
  }
  const std::string_view name = field;
  // Split at the first dot: "Player.health" looks for the component "Player" and its member
  // "health".
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    problem(reader, "'" + field + "' is not Class.member");
    return;
  }
  if (const Component* component = object->find_component(name.substr(0, dot))) {
    const FieldInfo* info = component->class_info().find_field(name.substr(dot + 1));
    if (info != nullptr && info->text) {
      m_component = component;
      m_field = info;
      if (watches != nullptr) watch_field(*watches, reader);
      return;
    }
  }
  problem(reader, "no " + field + " on " + object->path());
}

void BoundValue::watch_field(Watches& watches, Component& reader) {
  if (!m_field->bits) {
    watches.every_frame(reader);  // a text: only reading it tells
    return;
  }
  // The poll compares the bytes once, before the pass, so it cannot see a write made during the
  // pass; the signal below covers that.
  watches.on_poll(m_component, m_field, bits_of, reader);
  // What changes it in the pass, before this part, says so.
  watches.on_signal(m_component, reader);
}

bool BoundValue::read_again(Component& reader, const Ref<SceneObject>& source,
                            const std::string& field, bool look_again) {
  if (look_again) look_up(reader, source, field);
  // The first read after a look-up counts as changed even if the value is equal, because it may
  // come from another source.
  const bool fresh = std::exchange(m_fresh, false);
  if (m_video != nullptr) {
    const int readiness = static_cast<int>(m_video->readiness());
    if (!fresh && readiness == m_state) return false;
    m_state = readiness;
    m_text.emplace(readiness_text(static_cast<AdReadiness>(readiness)));
    return true;
  }
  if (m_flag_of != nullptr) {
    const int active = m_flag_of->active_self() ? 1 : 0;
    if (!fresh && active == m_state) return false;
    m_state = active;
    m_text.emplace(active == 1 ? "true" : "false");
    return true;
  }
  // An unreadable value reports a change once, right after the look-up, and then stays quiet with
  // no text.
  if (m_field == nullptr) {
    m_text.reset();
    return fresh;
  }
  if (m_field->bits) {
    const PlainBits bits = m_field->bits(*m_component);
    if (!fresh && bits == m_bits) return false;
    m_bits = bits;
  }
  std::string text = m_field->text(*m_component);
  // Differing bytes can still print as the same text, and a field without bytes has only its text
  // to compare.
  const bool changed = fresh || !m_text || *m_text != text;
  m_text = std::move(text);
  return changed;
}

void BoundText::refresh() {
  const bool moved = m_stamp.moved(*this);
  if (moved) {
    m_label = object().find_component<Label>();
    if (m_label != nullptr) {
      engine().watches().on_signal(m_label, *this);
      m_label->signal_writes_to(engine().watches());
    }
  }
  if (m_label == nullptr) return;
  const bool changed = m_value.read(*this, source, field, moved);
  // A write by someone else moves the label's count, so the part goes on and puts m_shown back
  // although its value is the same.
  if (!changed && m_label->writes() == m_label_writes) return;  // nobody wrote it since
  if (changed && m_value.text()) {
    const std::string& value = *m_value.text();
    if (format == "clock") {
      // 125.7 seconds is floored to 125 and shows as 2:05; a negative number or a text that is no
      // number shows as 0:00.
      const double seconds = std::max(0.0, number_of(value).value_or(0.0));
      const long whole = static_cast<long>(std::floor(seconds));
      char text[32];
      std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
      m_shown.assign(text);
    } else {
      m_shown.assign(mapped(texts, value));
    }
  }
  if (!m_value.text()) return;
  if (m_label->get_text() != m_shown) m_label->set_text(m_shown);
  // Taken after the part's own set_text, so that write is not mistaken for someone else's on the
  // next run.
  m_label_writes = m_label->writes();
}

void BoundBar::before_first_frame() {
  m_started_at = engine().time();
}

void BoundBar::after_every_frame() {
  RectLayout* layout = object().rect_layout();
  if (layout == nullptr) return;
  if (field.empty() && seconds > 0.0f) {
    m_share = (engine().time() - m_started_at) / static_cast<double>(seconds);
  } else {
    // The stamp answers true once per move, so it is asked once and the answer shared; asking
    // again for the second value would leave it with old pointers.
    const bool moved = m_stamp.moved(*this);
    const bool value_moved = m_value.read(*this, source, field, moved);
    const bool most_moved = m_max.read(*this, source, maxField, moved);
    if (!m_value.text() || !m_max.text()) return;
    if (value_moved || most_moved) {
      // A maximum that is zero, negative or no number empties the bar instead of dividing by it.
      const double top = number_of(*m_max.text()).value_or(0.0);
      m_share = top > 0.0 ? number_of(*m_value.text()).value_or(0.0) / top : 0.0;
    }
  }
  // A value of 30 out of 120 with a width of 200 gives a share of 0.25 and 50 units; a share past
  // 1, as when the time has run out, stays at full width.
  const float filled = width * static_cast<float>(std::clamp(m_share, 0.0, 1.0));
  if (layout->size().x != filled) layout->set_size({filled, layout->size().y});
}

void BoundColor::refresh() {
  const bool moved = m_stamp.moved(*this);
  if (moved) {
    m_panel = object().find_component<Panel>();
    if (m_panel != nullptr) engine().watches().on_signal(m_panel, *this);
  }
  if (m_panel == nullptr) return;
  // m_equal keeps the last comparison, so a run woken by another painter can paint without
  // comparing again.
  if (m_value.read(*this, source, field, moved) && m_value.text())
    m_equal = *m_value.text() == equals;
  if (!m_value.text()) return;
  paint();
}

// Another part painting the same panel paints again after this one, as it would if both ran
// every frame.
void BoundColor::paint() {
  const Color wanted = m_equal ? color : otherColor;
  // Stopping here when the colour already fits also avoids a signal, so parts that want the same
  // colour do not keep waking each other.
  if (m_panel->color == wanted) return;
  m_panel->color = wanted;
  engine().watches().signal(m_panel);
}

}  // namespace bv
