#pragma once
// The engine's own components for content: panels, buttons and scroll views (labels and audio
// players are in core/, since system code uses them).
#include <optional>
#include <string>
#include <vector>

#include "core/class_info.h"
#include "core/color.h"
#include "core/component.h"

namespace bv {

class Panel final : public Component {
 public:
  static constexpr std::string_view type_name = "Panel";
  Color color = Color{0x20, 0x20, 0x28, 0xff};

  template <class Builder>
  static void declare(Builder& c) {
    c.field("color", &Panel::color);
  }
};

// A control: a press runs its actions in order (the host decides what a press is). In a window
// a button lights up as soon as a pointer goes down on it; `pressOn` "release" presses on the
// tap (lifting the pointer where it went down), "down" at once (a pad plays under the finger).
// `key` "escape": the Esc key presses the topmost such button shown (the on-screen Back).
class Button final : public Component {
 public:
  static constexpr std::string_view type_name = "Button";
  std::vector<ButtonAction> onPress;
  std::string pressOn = "release";
  std::string key;

  bool presses_on_down() const { return pressOn == "down"; }

  template <class Builder>
  static void declare(Builder& c) {
    c.field("onPress", &Button::onPress);
    c.field("pressOn", &Button::pressOn).choices({"release", "down"});
    c.field("key", &Button::key).choices({"", "escape"});
  }
};

// What a drag moves. With `paging`, a drag's release settles the content, with easing, so the
// content child nearest the view's middle sits in the middle (a carousel's card).
class ScrollView final : public Component {
 public:
  static constexpr std::string_view type_name = "ScrollView";
  static constexpr float settle_seconds = 0.25f;  // about done in this long
  Ref<SceneObject> content;
  bool horizontal = true;
  bool paging = false;

  // Starts settling on the nearest child (paging views; others ignore it).
  void settle();
  bool settling() const { return m_target.has_value(); }
  void every_frame() override;

  template <class Builder>
  static void declare(Builder& c) {
    c.field("content", &ScrollView::content);
    c.field("horizontal", &ScrollView::horizontal);
    c.field("paging", &ScrollView::paging);
    c.computed("settling", &ScrollView::settling);
  }

 private:
  std::optional<float> m_target;  // the content's local position along the axis
};

class Registry;
// Adds Label, Panel, Button, AudioPlayer, ScrollView and the bound parts (engine/bound_parts.h).
void register_engine_components(Registry& registry);

}  // namespace bv
