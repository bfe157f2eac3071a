#include "ads/register_ads.h"

#include "platform/registry.h"

namespace bv {

void register_ads(Registry& /*registry*/) {}

}  // namespace bv
