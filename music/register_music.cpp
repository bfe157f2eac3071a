#include "music/register_music.h"

#include "music/audio_manager.h"
#include "platform/registry.h"

namespace bv {

void register_music(Registry& registry) {
  registry.add<AudioManager>();
}

}  // namespace bv
