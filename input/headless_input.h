#pragma once
// HeadlessInput: the user's pointer and keys without a window. It takes the runtime's input
// phase and routes gestures as a window does (input/gesture_router.h), without overlays: the
// simulated services draw none headless, their user acts through `ads ...` / `share ...` lines.
// Key presses go to the key handler, when one is set, then, unless it took the key, to the router
// (Esc: the shown Back): a service's dialog closes on Esc before the scene's Back does.
// Lifetime: outlives the runtime's frames.
// Main loop only.
#include <functional>
#include <vector>

#include "engine/runtime.h"
#include "input/gesture_router.h"
#include "input/user_input.h"

namespace bv {

class HeadlessInput final : public UserInput {
 public:
  explicit HeadlessInput(Runtime& runtime);

  // True from the handler: it took the key.
  void set_key_handler(std::function<bool(Key)> handler) { m_key_handler = std::move(handler); }

  // What covers the scene where nothing is drawn over it (app/service_cover.h).
  void set_cover(std::function<std::optional<std::string>(Vec2)> cover) {
    m_cover = std::move(cover);
  }

  PointerGestures& gestures() override { return m_gestures; }
  void press_key(Key key) override { m_keys.push_back(key); }
  std::optional<std::string> covering(Vec2 point) const override {
    return m_cover ? m_cover(point) : std::nullopt;
  }

 private:
  void run_input(Runtime& runtime);

  PointerGestures m_gestures;
  GestureRouter m_router;
  std::vector<Key> m_keys;
  std::function<bool(Key)> m_key_handler;
  std::function<std::optional<std::string>(Vec2)> m_cover;
};

}  // namespace bv
