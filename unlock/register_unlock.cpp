/*
 * Adds the countdown classes, CountdownTimer, video_button and the timer holders to one registry,
 * taking the two families from their type lists.
 */
#include "unlock/register_unlock.h"

#include "core/registry.h"
#include "unlock/countdown_family.h"
#include "unlock/countdown_timer.h"
#include "unlock/timer_holder.h"
#include "unlock/video_button.h"

namespace bv {

void register_unlock(Registry& registry) {
  add_all(registry, CountdownFamily{});
  registry.add<CountdownTimer>();
  registry.add<video_button>();
  add_all(registry, TimerHolders{});
}

}  // namespace bv
