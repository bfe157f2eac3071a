#pragma once
// CountdownTimer: counts a seconds value down on the label of its own object, every frame, with
// two decimals and no end action (the value goes on below zero while the object is active).
#include <string>
#include <string_view>

#include "core/component.h"
#include "core/label.h"
#include "core/ref.h"

namespace bv {

class CountdownTimer final : public Component {
 public:
  static constexpr std::string_view type_name = "CountdownTimer";

  std::string levelToLoad;  // editor data no code reads

  void before_first_frame() override;
  void every_frame() override;

  template <class Builder>
  static void declare(Builder& c) {
    c.field("levelToLoad", &CountdownTimer::levelToLoad);
    c.private_field("timer", &CountdownTimer::timer);
    c.private_field("timerSeconds", &CountdownTimer::timerSeconds);
  }

 private:
  float timer = 5.0f;
  Ref<Label> timerSeconds;
};

}  // namespace bv
