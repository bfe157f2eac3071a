#pragma once
// A song's pieces for timer tests, built in code: the timer object with its label below it, the
// lock button (inactive: the song is unlocked) and an unrelated object for timers whose `Myself`
// is not their own object.
#include <string>
#include <string_view>

#include "core/label.h"
#include "tests/support/test_runtime.h"

namespace bv::test {

struct Song {
  SceneObject& timer;
  Label& label;
  SceneObject& lock;
  SceneObject& elsewhere;
};

inline Song make_song(TestRuntime& t, const std::string& name, bool timer_active = true) {
  SceneObject& root = t.object(name);
  SceneObject& timer = t.object("Timer", &root, timer_active);
  Label& label = t.add<Label>(t.object("Label", &timer));
  SceneObject& lock = t.object("Lock", &root, false);
  SceneObject& elsewhere = t.object("Elsewhere", &root);
  return {timer, label, lock, elsewhere};
}

enum class LabelWiring { wired, unwired };
enum class MyselfTarget { timer_object, elsewhere };

struct Wiring {
  LabelWiring label = LabelWiring::wired;
  MyselfTarget myself = MyselfTarget::timer_object;
};

// A countdown-family timer on the song's timer object, wired as the unlock cycle expects unless
// `wiring` says otherwise.
template <class Countdown>
Countdown& attach_countdown(TestRuntime& t, const Song& song, Wiring wiring = {}) {
  Countdown& c = t.add<Countdown>(song.timer);
  if (wiring.label == LabelWiring::wired) c.timerText = ref_to(song.label);
  c.Myself = ref_to(wiring.myself == MyselfTarget::timer_object ? song.timer : song.elsewhere);
  c.Playvide_bu = ref_to(song.lock);
  return c;
}

// The query form of a declared field, public or private.
inline std::string field_of(const Component& c, std::string_view field) {
  const FieldInfo* info = c.class_info().find_field(field);
  return info != nullptr ? info->text(c) : "<no field " + std::string(field) + ">";
}

}  // namespace bv::test
