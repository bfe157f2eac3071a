#pragma once
// The app's keys, the same in the window and headless (`key NAME`): F2 asks the share service
// to show its rating prompt. Keys are named as SDL names them ("Escape", "F2", "Space").
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <SDL.h>

namespace bv {

class SimShareService;

// Nothing when SDL knows no key of that name.
std::optional<SDL_Keycode> key_named(std::string_view name);
std::string key_name(SDL_Keycode key);

// What a key press does; `notice` hears what the user should be told.
void act_on_key(SDL_Keycode key, SimShareService& share,
                const std::function<void(std::string)>& notice);

}  // namespace bv
