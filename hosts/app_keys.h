#pragma once
// The app's keys, the same in the window and headless (`key NAME`): F2 asks the share service
// to show its rating prompt; Esc closes the service's dialog on screen (the prompt, as Later, over
// the share sheet, as its Close) before it is the scene's Back.
#include <functional>
#include <string>

#include "input/keys.h"

namespace bv {

class SimShareService;

// What a key press does; `notice` hears what the user should be told. True when the key was
// taken, so the scene does not get it.
bool act_on_key(Key key, SimShareService& share, const std::function<void(std::string)>& notice);

}  // namespace bv
