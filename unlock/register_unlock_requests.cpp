#include "platform/registry.h"

namespace bv {

void register_unlock_requests(Registry& /*registry*/) {}

}  // namespace bv
