#include "unlock/register_unlock.h"

namespace bv {

void register_unlock_timers(Registry& registry);    // countdowns, slot registries
void register_unlock_requests(Registry& registry);  // the watch-video commands

void register_unlock(Registry& registry) {
  register_unlock_timers(registry);
  register_unlock_requests(registry);
}

}  // namespace bv
