#pragma once
// LauchpadDynamic: on a pad screen. Every deactivation of its object, whatever causes it, is a
// counting event of the interstitial cadence (Admanager.counter).
#include <string_view>

#include "core/component.h"
#include "core/ref.h"

namespace bv {

class LauchpadDynamic final : public Component {
 public:
  static constexpr std::string_view type_name = "LauchpadDynamic";

  static inline Ref<LauchpadDynamic> instance;

  void on_creation() override;
  void on_deactivation() override;

  template <class Builder>
  static void declare(Builder& c) {
    c.class_value("instance", &instance);
  }
};

}  // namespace bv
