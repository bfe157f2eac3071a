#pragma once
// UserInput: what a script does as the app's user, through the same path as a real user's
// pointer and keys: pointer downs, moves and ups become taps, drags and wheel turns
// (input/pointer_gestures.h), taken with the key presses in the next frame's input phase.
// A window host feeds its own window's input; headless, input/headless_input.h. Main loop only.
#include <optional>
#include <string>

#include "input/keys.h"

#include "input/pointer_gestures.h"

namespace bv {

class UserInput {
 public:
  virtual ~UserInput() = default;
  virtual PointerGestures& gestures() = 0;
  virtual void press_key(Key key) = 0;
  // What the services draw over the scene at that screen point ("the rewarded video"); nothing
  // when the scene shows there.
  virtual std::optional<std::string> covering(Vec2 /*point*/) const { return std::nullopt; }
};

}  // namespace bv
