#include "platform/registry.h"

namespace bv {

void register_unlock_timers(Registry& /*registry*/) {}

}  // namespace bv
