#pragma once
// For tests that start SDL: no display and no sound device needed.
#include <SDL.h>

namespace bv::test {

// Every SDL driver the tests start is the dummy one, whatever the environment says: no display
// and no sound device are needed, and no window appears on a developer's desktop.
inline void use_dummy_sdl_drivers() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

}  // namespace bv::test
