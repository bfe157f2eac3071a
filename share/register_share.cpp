#include "share/register_share.h"

#include "platform/registry.h"

namespace bv {

void register_share(Registry& /*registry*/) {}

}  // namespace bv
