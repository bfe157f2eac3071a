/*
 * Turns key names into SDL key codes and back, and carries out the app's own key.
 */
#include "app/app_keys.h"

#include "sim/sim_share_service.h"

namespace bv {

std::optional<SDL_Keycode> key_named(std::string_view name) {
  if (name.empty()) return std::nullopt;
  // The copy supplies the terminating null SDL needs, which a string_view may lack.
  const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
  if (key == SDLK_UNKNOWN) return std::nullopt;
  return key;
}

std::string key_name(SDL_Keycode key) {
  return SDL_GetKeyName(key);
}

void act_on_key(SDL_Keycode key, SimShareService& share,
                const std::function<void(std::string)>& notice) {
  if (key == SDLK_F2 && !share.show_rating_prompt()) {
    notice("The rating prompt's delegate said no");
  }
}

}  // namespace bv
