#pragma once
// The engine's own components for content: panels, buttons and scroll views (labels and audio
// players are in platform/, since system code uses them).
#include <vector>

#include "platform/class_info.h"
#include "platform/color.h"
#include "platform/component.h"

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

// A control: a press runs its actions in order (the host decides what a press is).
class Button final : public Component {
 public:
  static constexpr std::string_view type_name = "Button";
  std::vector<ButtonAction> onPress;

  template <class Builder>
  static void declare(Builder& c) {
    c.field("onPress", &Button::onPress);
  }
};

class ScrollView final : public Component {
 public:
  static constexpr std::string_view type_name = "ScrollView";
  Ref<SceneObject> content;
  bool horizontal = true;

  template <class Builder>
  static void declare(Builder& c) {
    c.field("content", &ScrollView::content);
    c.field("horizontal", &ScrollView::horizontal);
  }
};

class Registry;
// Adds Label, Panel, Button, AudioPlayer and ScrollView.
void register_engine_components(Registry& registry);

}  // namespace bv
