#include "unlock/slots.h"

#include <array>
#include <cassert>
#include <string_view>

#include "core/type_list.h"
#include "unlock/timer_holder.h"
#include "unlock/video_button.h"

namespace bv {
namespace {

using TimerObjectRead = SceneObject& (*)();

// Both references may read as unset: the missing-reference rule applies to each.
template <class Holder>
SceneObject& timer_object_of() {
  return *Holder::instance->timer;
}

template <class... Holders>
constexpr std::array<TimerObjectRead, sizeof...(Holders)> timer_reads(TypeList<Holders...>) {
  return {&timer_object_of<Holders>...};
}

constexpr auto timer_object_read_of_slot = timer_reads(SlotTimerHolders{});

// Guards the list's order: its entry N - 1 must be the holder named for slot N.
constexpr bool named_for_slot(std::string_view name, int slot) {
  for (; slot > 0; slot /= 10, name.remove_suffix(1)) {
    if (name.empty() || name.back() != static_cast<char>('0' + slot % 10)) return false;
  }
  return !name.empty() && (name.back() < '0' || name.back() > '9');
}

template <class... Holders>
constexpr bool listed_in_slot_order(TypeList<Holders...>) {
  int slot = 0;
  return (named_for_slot(Holders::type_name, ++slot) && ...);
}

static_assert(SlotTimerHolders::size == video_button::slot_count);
static_assert(listed_in_slot_order(SlotTimerHolders{}));

}  // namespace

SceneObject& timer_object_of_slot(std::int32_t slot) {
  assert(is_slot_number(slot) && "timer_object_of_slot: not a slot number");
  return timer_object_read_of_slot[static_cast<std::size_t>(slot - 1)]();
}

}  // namespace bv
