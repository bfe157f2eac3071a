#pragma once
// Slot numbers 1 ... 33 name the lockable songs; this turns one into its timer holder's object.
#include <cstdint>

#include "core/scene_object.h"

namespace bv {

constexpr bool is_slot_number(std::int32_t n) {
  return n >= 1 && n <= 33;
}

// The timer object held by the holder of `slot` (UImanager1 ... UImanager33), through the
// holder's class-wide instance. An unregistered holder or an unset timer reads as an unset
// reference (the engine's missing-reference rule). Requires is_slot_number(slot).
SceneObject& timer_object_of_slot(std::int32_t slot);

}  // namespace bv
