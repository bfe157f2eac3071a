/*
 * Gives each slot a class of its own, so that a slot's timer object can be reached from a type
 * alone, without a scene search. A holder publishes itself in its class's static reference on
 * creation, and readers then go from class to instance to timer. SlotTimerHolders feeds the lookup
 * table in slots.cpp, where its order and length are checked at compile time, and TimerHolders
 * feeds registration.
 */
#pragma once
// The timer holders: UImanager (no slot) and UImanager1 ... UImanager33, each holding the timer
// object of its slot through its own class-wide `instance`. One template, 34 distinct types.
#include <string_view>

#include "core/component.h"
#include "core/fixed_name.h"
#include "core/ref.h"
#include "core/scene_object.h"

namespace bv {

template <FixedName Name>
class TimerHolder final : public Component {
 public:
  // Comes from the template argument, so type and text cannot drift apart. The order check in
  // slots.cpp reads its trailing digits: "UImanager12" passes only as entry 11, the twelfth in the
  // list.
  static constexpr std::string_view type_name = Name.view();

  // Each instantiation has its own copy, so UImanager1 and UImanager2 never overwrite each other.
  // It is unset until on_creation has run.
  static inline Ref<TimerHolder> instance;
  // Nothing in this class assigns it; it is exposed as a field in declare and read by
  // timer_object_of in slots.cpp.
  Ref<SceneObject> timer;

  // Only a second component with the same name counts as a duplicate, because each class passes
  // its own instance.
  void on_creation() override {
    register_singleton(instance, *this);  // nothing follows: a second holder is gone here
  }

  template <class Builder>
  static void declare(Builder& c) {
    // The static is passed by its own address since it belongs to the class; timer goes in as a
    // member pointer, which needs an object to apply to.
    c.class_value("instance", &instance);
    c.field("timer", &TimerHolder::timer);
  }
};

using UImanager = TimerHolder<"UImanager">;
using UImanager1 = TimerHolder<"UImanager1">;
using UImanager2 = TimerHolder<"UImanager2">;
using UImanager3 = TimerHolder<"UImanager3">;
using UImanager4 = TimerHolder<"UImanager4">;
using UImanager5 = TimerHolder<"UImanager5">;
using UImanager6 = TimerHolder<"UImanager6">;
using UImanager7 = TimerHolder<"UImanager7">;
using UImanager8 = TimerHolder<"UImanager8">;
using UImanager9 = TimerHolder<"UImanager9">;
using UImanager10 = TimerHolder<"UImanager10">;
using UImanager11 = TimerHolder<"UImanager11">;
using UImanager12 = TimerHolder<"UImanager12">;
using UImanager13 = TimerHolder<"UImanager13">;
using UImanager14 = TimerHolder<"UImanager14">;
using UImanager15 = TimerHolder<"UImanager15">;
using UImanager16 = TimerHolder<"UImanager16">;
using UImanager17 = TimerHolder<"UImanager17">;
using UImanager18 = TimerHolder<"UImanager18">;
using UImanager19 = TimerHolder<"UImanager19">;
using UImanager20 = TimerHolder<"UImanager20">;
using UImanager21 = TimerHolder<"UImanager21">;
using UImanager22 = TimerHolder<"UImanager22">;
using UImanager23 = TimerHolder<"UImanager23">;
using UImanager24 = TimerHolder<"UImanager24">;
using UImanager25 = TimerHolder<"UImanager25">;
using UImanager26 = TimerHolder<"UImanager26">;
using UImanager27 = TimerHolder<"UImanager27">;
using UImanager28 = TimerHolder<"UImanager28">;
using UImanager29 = TimerHolder<"UImanager29">;
using UImanager30 = TimerHolder<"UImanager30">;
using UImanager31 = TimerHolder<"UImanager31">;
using UImanager32 = TimerHolder<"UImanager32">;
using UImanager33 = TimerHolder<"UImanager33">;

// Entry N - 1 holds the timer object of slot N.
using SlotTimerHolders =
    TypeList<UImanager1, UImanager2, UImanager3, UImanager4, UImanager5, UImanager6, UImanager7,
             UImanager8, UImanager9, UImanager10, UImanager11, UImanager12, UImanager13,
             UImanager14, UImanager15, UImanager16, UImanager17, UImanager18, UImanager19,
             UImanager20, UImanager21, UImanager22, UImanager23, UImanager24, UImanager25,
             UImanager26, UImanager27, UImanager28, UImanager29, UImanager30, UImanager31,
             UImanager32, UImanager33>;

// Every holder class, the unnumbered one first: what the registry adds.
template <class... Ts>
TypeList<UImanager, Ts...> with_unnumbered_holder(TypeList<Ts...>);
using TimerHolders = decltype(with_unnumbered_holder(SlotTimerHolders{}));

}  // namespace bv
