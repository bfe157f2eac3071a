#include "screens/register_screens.h"

#include "platform/registry.h"

namespace bv {

void register_screens(Registry& /*registry*/) {}

}  // namespace bv
