/*
 * Keeps a separately named reference for each slot's lock button and makes them reachable by
 * number through a table of member pointers. Both declare and disable_button index that table with
 * the slot minus one, so the mapping is written only once. The order of the parts matters: the
 * table needs the class's members, and the body of declare needs the table, so it comes last.
 */
#pragma once
// video_button: the lock-button registry, one lock button per slot 1 ... 33.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/component.h"
#include "core/ref.h"
#include "core/scene_object.h"

namespace bv {

class video_button final : public Component {
 public:
  static constexpr std::string_view type_name = "video_button";
  // Sizes the table, bounds the loop in declare and must equal the length of SlotTimerHolders,
  // which slots.cpp asserts. is_slot_number has its own literal 33, so a new slot means changing
  // both, plus a member, a table entry and a holder. Raising the count without adding the table
  // entry still compiles and leaves a null member pointer at the end.
  static constexpr int slot_count = 33;

  // Unset until on_creation registers a component; shared by the whole class.
  static inline Ref<video_button> instance;
  Ref<SceneObject> playvideo_button;  // set in scenes, used by no code
  // The lock button of slot N.
  Ref<SceneObject> playvideo_button1;
  Ref<SceneObject> playvideo_button2;
  Ref<SceneObject> playvideo_button3;
  Ref<SceneObject> playvideo_button4;
  Ref<SceneObject> playvideo_button5;
  Ref<SceneObject> playvideo_button6;
  Ref<SceneObject> playvideo_button7;
  Ref<SceneObject> playvideo_button8;
  Ref<SceneObject> playvideo_button9;
  Ref<SceneObject> playvideo_button10;
  Ref<SceneObject> playvideo_button11;
  Ref<SceneObject> playvideo_button12;
  Ref<SceneObject> playvideo_button13;
  Ref<SceneObject> playvideo_button14;
  Ref<SceneObject> playvideo_button15;
  Ref<SceneObject> playvideo_button16;
  Ref<SceneObject> playvideo_button17;
  Ref<SceneObject> playvideo_button18;
  Ref<SceneObject> playvideo_button19;
  Ref<SceneObject> playvideo_button20;
  Ref<SceneObject> playvideo_button21;
  Ref<SceneObject> playvideo_button22;
  Ref<SceneObject> playvideo_button23;
  Ref<SceneObject> playvideo_button24;
  Ref<SceneObject> playvideo_button25;
  Ref<SceneObject> playvideo_button26;
  Ref<SceneObject> playvideo_button27;
  Ref<SceneObject> playvideo_button28;
  Ref<SceneObject> playvideo_button29;
  Ref<SceneObject> playvideo_button30;
  Ref<SceneObject> playvideo_button31;
  Ref<SceneObject> playvideo_button32;
  Ref<SceneObject> playvideo_button33;

  void on_creation() override;
  // Deactivates the lock button of slot nb; any other value is logged and changes nothing.
  void disable_button(std::int32_t nb);

  // Only declared here, because its body uses lock_button_of_slot, which can be defined only after
  // the members above.
  template <class Builder>
  static void declare(Builder& c);
};

// Entry N - 1 is the lock button of slot N: the one table from a slot to its lock button.
inline constexpr std::array<Ref<SceneObject> video_button::*, video_button::slot_count>
    lock_button_of_slot{&video_button::playvideo_button1,  &video_button::playvideo_button2,
                        &video_button::playvideo_button3,  &video_button::playvideo_button4,
                        &video_button::playvideo_button5,  &video_button::playvideo_button6,
                        &video_button::playvideo_button7,  &video_button::playvideo_button8,
                        &video_button::playvideo_button9,  &video_button::playvideo_button10,
                        &video_button::playvideo_button11, &video_button::playvideo_button12,
                        &video_button::playvideo_button13, &video_button::playvideo_button14,
                        &video_button::playvideo_button15, &video_button::playvideo_button16,
                        &video_button::playvideo_button17, &video_button::playvideo_button18,
                        &video_button::playvideo_button19, &video_button::playvideo_button20,
                        &video_button::playvideo_button21, &video_button::playvideo_button22,
                        &video_button::playvideo_button23, &video_button::playvideo_button24,
                        &video_button::playvideo_button25, &video_button::playvideo_button26,
                        &video_button::playvideo_button27, &video_button::playvideo_button28,
                        &video_button::playvideo_button29, &video_button::playvideo_button30,
                        &video_button::playvideo_button31, &video_button::playvideo_button32,
                        &video_button::playvideo_button33};

template <class Builder>
void video_button::declare(Builder& c) {
  c.class_value("instance", &instance);
  // Has no slot number, so it is not in the table and must be declared apart from the loop.
  c.field("playvideo_button", &video_button::playvideo_button);
  // Slots count from 1 while the table counts from 0: slot 1 pairs "playvideo_button1" with entry
  // 0, and slot 33 pairs "playvideo_button33" with entry 32. The text is built from the number and
  // not compared with the member, so a table entry out of order would bind a name to another
  // slot's button.
  for (int slot = 1; slot <= slot_count; ++slot) {
    c.field("playvideo_button" + std::to_string(slot), lock_button_of_slot[slot - 1]);
  }
  // The command is known by this string, so renaming the C++ method alone does not change the name
  // it is declared under.
  c.command("disable_button", &video_button::disable_button);
}

}  // namespace bv
