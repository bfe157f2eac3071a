/*
 * Adds AudioManager to the registry it is given.
 */
#include "music/register_music.h"

#include "music/audio_manager.h"
#include "core/registry.h"

namespace bv {

void register_music(Registry& registry) {
  registry.add<AudioManager>();
}

}  // namespace bv
