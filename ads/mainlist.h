#pragma once
// MainList: writes one line each time its object becomes active, the first time included.
#include <string_view>

#include "core/component.h"

namespace bv {

class MainList final : public Component {
 public:
  static constexpr std::string_view type_name = "MainList";

  void on_activation() override;

  template <class Builder>
  static void declare(Builder& /*c*/) {}
};

}  // namespace bv
