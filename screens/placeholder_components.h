#pragma once
// Components without behaviour: scenes hold them, and the registry must know them so that those
// scenes load. None runs at any lifecycle moment or has a command.
#include <string>
#include <string_view>

#include "core/component.h"

namespace bv {

class ScrollRectScript final : public Component {
 public:
  static constexpr std::string_view type_name = "ScrollRectScript";
  template <class Builder>
  static void declare(Builder& /*c*/) {}
};

class fulladd final : public Component {
 public:
  static constexpr std::string_view type_name = "fulladd";
  template <class Builder>
  static void declare(Builder& /*c*/) {}
};

class PadButton final : public Component {
 public:
  static constexpr std::string_view type_name = "PadButton";
  template <class Builder>
  static void declare(Builder& c) {
    c.field("clipToLoad", &PadButton::clipToLoad);  // private, yet editable in scenes
  }

 private:
  std::string clipToLoad;  // no code reads or writes it
};

class UIma final : public Component {
 public:
  static constexpr std::string_view type_name = "UIma";
  template <class Builder>
  static void declare(Builder& /*c*/) {}
};

}  // namespace bv
