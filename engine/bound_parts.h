#pragma once
// Bound parts: the engine's UI parts that show, on their own object, what another component or a
// service holds, so content can show a player's state or a video's readiness without the
// component knowing it is watched.
//
// Each reads its value after a frame's work (so a frame shows what that frame did) from
// `source` + `field` "Class.member" (any field or computed value a query could read, by its
// query text) or "active" (the source's own active flag, true or false), or, with no source, a
// service's state: "ads.rewarded" is ready, loading or unavailable. A part whose source or field
// cannot be found writes one log line naming it and shows nothing. A part looks its source, its
// field and its own Label or Panel up on its first frame and again only when the scene generation
// moved (objects or components made or destroyed, a field edited in place). Text and colour parts
// run only when woken (core/watches.h): by the flag or the readiness they show changing, by
// someone else writing their label or panel, every frame for a field. Main loop only.
#include <cstdint>
#include <optional>
#include <string>

#include "core/class_info.h"
#include "core/color.h"
#include "core/component.h"
#include "core/label.h"
#include "core/scene_object.h"
#include "core/services/ad_sdk.h"
#include "engine/ui_components.h"

namespace bv {

class Watches;

// Tells a part when to look things up again: on its first frame and whenever the engine's scene
// generation moved since (objects or components made or destroyed, a field edited in place).
class LookupStamp {
 public:
  bool moved(const Component& reader);
  // Nothing made, destroyed or edited since the last moved(); false before the first.
  bool still() const { return m_generation != nullptr && *m_generation == m_seen; }

 private:
  const std::uint64_t* m_generation = nullptr;
  std::uint64_t m_seen = 0;
};

// One bound value. Its source is looked up when first read and again only when the scene changed;
// a steady read is the value's bytes (or the video's readiness) compared with the last ones, and
// its text is built only when they differ.
class BoundValue {
 public:
  // Whether a flag or readiness source reads as it did (false for fields, which read()
  // compares by their bytes).
  bool steady() const {
    if (m_video != nullptr) return static_cast<int>(m_video->readiness()) == m_state;
    if (m_flag_of != nullptr) return static_cast<int>(m_flag_of->active_self()) == m_state;
    return false;
  }
  // Reads the value, after looking its source up again when `look_again` (the part's stamp
  // moved); true when it may read differently from the last read (the first read, a new look-up,
  // a changed value).
  bool read(Component& reader, const Ref<SceneObject>& source, const std::string& field,
            bool look_again) {
    if (!look_again && steady()) return false;
    return read_again(reader, source, field, look_again);
  }
  // The value's text as last read; none (logged once) when it cannot be read.
  const std::optional<std::string>& text() const { return m_text; }

 private:
  bool read_again(Component& reader, const Ref<SceneObject>& source, const std::string& field,
                  bool look_again);
  void look_up(Component& reader, const Ref<SceneObject>& source, const std::string& field);
  void problem(Component& reader, const std::string& what);
  void watch_field(Watches& watches, Component& reader);

  RewardedVideo* m_video = nullptr;
  const SceneObject* m_flag_of = nullptr;  // "active"
  const Component* m_component = nullptr;
  const FieldInfo* m_field = nullptr;
  bool m_fresh = true;  // looked up since the last read
  int m_state = -1;     // the readiness or the flag, as last read
  PlainBits m_bits{};
  std::optional<std::string> m_text;
  bool m_reported = false;
};

// Sets the Label on its object: the value mapped through `texts` ("true=Stop|false=Play"; a value
// not listed shows as it reads), or with `format` "clock" a number of seconds as m:ss.
class BoundText final : public Component {
 public:
  static constexpr std::string_view type_name = "BoundText";
  static constexpr bool runs_when_woken = true;
  Ref<SceneObject> source;
  std::string field;
  std::string texts;
  std::string format = "text";

  // A steady frame (nothing changed, nobody else wrote the label) is these few loads.
  void after_every_frame() override {
    if (m_stamp.still() && m_label != nullptr && m_value.steady() &&
        m_label->writes() == m_label_writes)
      return;
    refresh();
  }

  template <class Builder>
  static void declare(Builder& c) {
    c.field("source", &BoundText::source);
    c.field("field", &BoundText::field);
    c.field("texts", &BoundText::texts);
    c.field("format", &BoundText::format).choices({"text", "clock"});
  }

 private:
  void refresh();

  BoundValue m_value;
  LookupStamp m_stamp;
  Label* m_label = nullptr;
  std::string m_shown;
  std::uint64_t m_label_writes = 0;  // the label's count when it last showed m_shown
};

// A bar: sets its object's width to the value's share of `maxField` (read the same way) times
// `width`; or, with `seconds` above 0 and no field, fills over that many seconds of frame time
// from its first frame.
class BoundBar final : public Component {
 public:
  static constexpr std::string_view type_name = "BoundBar";
  Ref<SceneObject> source;
  std::string field;
  std::string maxField;
  float seconds = 0.0f;
  float width = 100.0f;

  void before_first_frame() override;
  void after_every_frame() override;

  template <class Builder>
  static void declare(Builder& c) {
    c.field("source", &BoundBar::source);
    c.field("field", &BoundBar::field);
    c.field("maxField", &BoundBar::maxField);
    c.field("seconds", &BoundBar::seconds).range(0.0, 3600.0);
    c.field("width", &BoundBar::width).range(0.0, 100000.0);
  }

 private:
  BoundValue m_value;
  BoundValue m_max;
  LookupStamp m_stamp;
  double m_share = 0.0;
  double m_started_at = 0.0;
};

// Colours the Panel on its object `color` while the value reads `equals`, else `otherColor`
// (a page dot lit for the selected card).
class BoundColor final : public Component {
 public:
  static constexpr std::string_view type_name = "BoundColor";
  static constexpr bool runs_when_woken = true;
  Ref<SceneObject> source;
  std::string field;
  std::string equals;
  Color color = Color{0xff, 0xff, 0xff, 0xff};
  Color otherColor = Color{0x60, 0x60, 0x70, 0xff};

  void after_every_frame() override { refresh(); }

  template <class Builder>
  static void declare(Builder& c) {
    c.field("source", &BoundColor::source);
    c.field("field", &BoundColor::field);
    c.field("equals", &BoundColor::equals);
    c.field("color", &BoundColor::color);
    c.field("otherColor", &BoundColor::otherColor);
  }

 private:
  void refresh();
  void paint();

  BoundValue m_value;
  LookupStamp m_stamp;
  Panel* m_panel = nullptr;
  bool m_equal = false;
};

}  // namespace bv
