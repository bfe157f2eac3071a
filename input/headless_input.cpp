/*
 * Once per input phase, hands the queued keys and then the pending gestures to the router,
 * emptying each queue after its pass.
 */
#include "input/headless_input.h"

namespace bv {

HeadlessInput::HeadlessInput(Runtime& runtime) {
  runtime.set_input_phase([this, &runtime] { run_input(runtime); });
}

void HeadlessInput::run_input(Runtime& runtime) {
  for (const Key key : m_keys) {
    if (!m_key_handler || !m_key_handler(key)) m_router.route_key(runtime, key);
  }
  m_keys.clear();
  for (const Gesture& gesture : m_gestures.pending()) m_router.route(runtime, gesture);
  m_gestures.clear();
}

}  // namespace bv
