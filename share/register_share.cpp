/*
 * Hands the registry each component type; a new one needs its own add call.
 */
#include "share/register_share.h"

#include "core/registry.h"
#include "share/rate_my_app_advanced.h"
#include "share/sharing.h"

namespace bv {

void register_share(Registry& registry) {
  registry.add<sharing>();
  registry.add<RateMyAppAdvanced>();
}

}  // namespace bv
