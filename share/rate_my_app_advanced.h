#pragma once
// RateMyAppAdvanced: the rating prompt's delegate. It always lets the prompt show and puts the
// app's own message into the prompt's settings just before the dialog is built.
#include <string_view>

#include "core/component.h"
#include "core/services/share_service.h"

namespace bv {

class RateMyAppAdvanced final : public Component, public RatingPromptDelegate {
 public:
  static constexpr std::string_view type_name = "RateMyAppAdvanced";
  static constexpr std::string_view message = "My own localised message";

  void on_creation() override;
  bool can_show() override { return true; }
  void before_showing() override;

  template <class Builder>
  static void declare(Builder& /*c*/) {}
};

}  // namespace bv
