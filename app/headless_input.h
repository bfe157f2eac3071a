#pragma once
// HeadlessInput: the user's pointer and keys without a window. It takes the runtime's input
// phase and routes gestures as a window does (render/gesture_router.h), without overlays: the
// simulated services draw none headless, their user acts through `ads ...` / `share ...` lines.
// Key presses go to the router (Esc: the shown Back), then to the key handler, when one is set.
// Lifetime: outlives the runtime's frames.
// Main loop only.
#include <functional>
#include <vector>

#include "app/user_input.h"
#include "engine/runtime.h"
#include "render/gesture_router.h"

namespace bv {

class HeadlessInput final : public UserInput {
 public:
  explicit HeadlessInput(Runtime& runtime);

  void set_key_handler(std::function<void(SDL_Keycode)> handler) {
    m_key_handler = std::move(handler);
  }

  PointerGestures& gestures() override { return m_gestures; }
  void press_key(SDL_Keycode key) override { m_keys.push_back(key); }

 private:
  void run_input(Runtime& runtime);

  PointerGestures m_gestures;
  GestureRouter m_router;
  std::vector<SDL_Keycode> m_keys;
  std::function<void(SDL_Keycode)> m_key_handler;
};

}  // namespace bv
