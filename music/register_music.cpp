#include "music/register_music.h"

#include "platform/registry.h"

namespace bv {

void register_music(Registry& /*registry*/) {}

}  // namespace bv
