#pragma once
// Countdown: the timer on an unlocked song's timer object. From its first frame it counts down,
// shows the remaining time once per accumulated second, and at or below zero hides `Myself` and
// shows `Playvide_bu` (the song's lock button) again. One template; each class of the family is
// an instantiation with its own name and its own class-wide `instance` (countdown_family.h).
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/component.h"
#include "core/engine.h"
#include "core/fixed_name.h"
#include "core/label.h"
#include "core/number_format.h"
#include "core/ref.h"
#include "core/scene_object.h"

namespace bv {

// Where `elapsed` sits among the declared fields: the classes list them in two orders.
enum class CountdownFieldOrder : std::uint8_t { elapsed_before_time, elapsed_last };

struct CountdownTraits {
  float start_time = 60.0f;
  bool tests_label = false;  // a missing label skips the label's work instead of being an error
  CountdownFieldOrder field_order = CountdownFieldOrder::elapsed_before_time;
};

template <FixedName Name, CountdownTraits Traits = CountdownTraits{}>
class Countdown final : public Component {
 public:
  static constexpr std::string_view type_name = Name.view();
  static constexpr std::string_view start_text = "Time Left: 20:00:000";
  static constexpr float restart_time = 60.0f;

  static inline Ref<Countdown> instance;
  Ref<Label> timerText;
  Ref<SceneObject> Myself;
  Ref<SceneObject> Playvide_bu;

  void on_creation() override {
    register_singleton(instance, *this);  // nothing follows: a second component is gone here
  }

  // A timer whose count ran out and whose object comes back starts a full new count, so a
  // second unlock of the same song in one scene gets its whole countdown too.
  void on_activation() override {
    if (time > 0.0f) return;
    elapsed = 0.0f;
    StartCoundownTimer();
  }

  void before_first_frame() override { StartCoundownTimer(); }

  void every_frame() override {
    elapsed += delta();
    if (elapsed >= 1.0f) {
      elapsed = std::fmod(elapsed, 1.0f);
      UpdateTimer();
    }
    time -= delta();
    if (time <= 0.0f) {
      Myself->set_active(false);
      Playvide_bu->set_active(true);
    }
  }

  void StartCoundownTimer() {
    if constexpr (Traits.tests_label) {
      if (!timerText) return;
    }
    time = restart_time;
    timerText->set_text(start_text);
  }

  template <class Builder>
  static void declare(Builder& c) {
    constexpr bool elapsed_before_time =
        Traits.field_order == CountdownFieldOrder::elapsed_before_time;
    c.class_value("instance", &instance);
    c.field("timerText", &Countdown::timerText);
    if constexpr (elapsed_before_time) c.private_field("elapsed", &Countdown::elapsed);
    c.private_field("time", &Countdown::time);
    c.field("Myself", &Countdown::Myself);
    c.field("Playvide_bu", &Countdown::Playvide_bu);
    if constexpr (!elapsed_before_time) c.private_field("elapsed", &Countdown::elapsed);
    c.command("StartCoundownTimer", &Countdown::StartCoundownTimer);
  }

 private:
  // The display step: it takes the frame delta off once more, then shows the new time. Once a
  // second, so out of line: the every-frame path then saves no registers for it.
  [[gnu::noinline]] void UpdateTimer() {
    if constexpr (Traits.tests_label) {
      if (!timerText) return;
    }
    time -= delta();
    const float minutes = std::floor(time / 60.0f);
    const float seconds = std::fmod(time, 60.0f);
    const float hundredths = std::fmod(time * 100.0f, 100.0f);

    const NumberFormat& format = engine().number_format();
    timerText->set_text_joined({"Time Left: ", format.whole_text(minutes, 2), ":",
                                format.whole_text(seconds, 2), ":",
                                format.whole_text(hundredths, 3)});
  }

  float elapsed = 0.0f;
  float time = Traits.start_time;
};

}  // namespace bv
