/*
 * Sends pointer gestures and the Esc key to the buttons and scroll views of the running scene.
 * Pointer presses, wheel turns and drag starts ask the overlays first and look up the scene when
 * none takes the point. Two pieces of state span gestures: the pointers whose button was pressed
 * on the way down, and the view being dragged with the pointer that drags it. For one pointer the
 * order must be press, then tap or drags, then release, which clears that state.
 */
#include "input/gesture_router.h"

#include <algorithm>

#include "input/hit_testing.h"

namespace bv {

void GestureRouter::route(Runtime& runtime, const Gesture& gesture) {
  switch (gesture.kind) {
    case Gesture::Kind::press:
      pointer_down(runtime, gesture);
      break;
    case Gesture::Kind::tap:
      tap(runtime, gesture);
      break;
    case Gesture::Kind::release:
      release(gesture.pointer);
      // Has to come after the pointer's tap: with the entry gone, that tap would press the button
      // a second time.
      std::erase(m_down_presses, gesture.pointer);
      if (m_observer.released) m_observer.released(gesture.pointer);
      // Only the dragging finger's lift ends its drag: a second finger's tap leaves it scrolling.
      if (gesture.pointer != m_dragging_pointer) break;
      // Null when the drag began on an overlay or away from any scroll view, and on later lifts of
      // the same pointer, since m_dragging_pointer keeps its value after a drag.
      if (ScrollView* view = m_dragged.get()) view->settle();  // a paging view finds its page
      m_dragged.reset();
      break;
    case Gesture::Kind::drag:
      if (gesture.begins) release(gesture.pointer);  // a drag is no press: the light goes
      scroll(runtime.world(), gesture);
      break;
    case Gesture::Kind::wheel:
      scroll(runtime.world(), gesture);
      break;
  }
}

bool GestureRouter::route_key(Runtime& runtime, Key key) {
  if (key != Key::escape) return false;
  Button* back = topmost_button_with_key(runtime.world(), "escape");
  if (back == nullptr) return false;
  press(runtime, *back, 0, std::nullopt);
  return true;
}

void GestureRouter::pointer_down(Runtime& runtime, const Gesture& gesture) {
  // Asks without acting; the overlay does its work when the tap arrives.
  if (overlay_takes(gesture.position, false)) return;
  Button* button = topmost_button_at(runtime.world(), gesture.position);
  if (button == nullptr) return;
  if (m_feedback.held) m_feedback.held(*button, gesture.pointer);
  if (!button->presses_on_down()) return;
  // Noted by pointer, not by button, and before the press: if the actions bring up another screen,
  // the tap that follows does not press whatever button is now under the finger.
  m_down_presses.push_back(gesture.pointer);
  press(runtime, *button, gesture.input_counter, gesture.position);
}

void GestureRouter::tap(Runtime& runtime, const Gesture& gesture) {
  // Pressed when it went down already.
  if (std::find(m_down_presses.begin(), m_down_presses.end(), gesture.pointer) !=
      m_down_presses.end())
    return;
  if (overlay_takes(gesture.position, true)) return;
  // Looked up afresh at the tap's own position; the button found on the way down is not kept.
  Button* button = topmost_button_at(runtime.world(), gesture.position);
  if (button == nullptr) return;
  press(runtime, *button, gesture.input_counter, gesture.position);
}

void GestureRouter::press(Runtime& runtime, Button& button, std::uint64_t input_counter,
                          std::optional<Vec2> pointer) {
  if (pointer && m_observer.tapped) m_observer.tapped(button.object(), *pointer);
  if (m_feedback.pressing) m_feedback.pressing(button, input_counter);
  runtime.press(button);  // its actions may destroy the button: nothing after
}

void GestureRouter::release(PointerId pointer) {
  if (m_feedback.released) m_feedback.released(pointer);
}

void GestureRouter::scroll(const World& world, const Gesture& gesture) {
  if (gesture.kind == Gesture::Kind::wheel) {
    if (overlay_takes(gesture.position, false)) return;
    ScrollView* view = scroll_view_at(world, gesture.position);
    if (view == nullptr) return;
    // A plain wheel turns vertically; on a horizontal view that moves it sideways.
    Vec2 delta = gesture.delta;
    // A turn of (0, 3) becomes (3, 3); a wheel that already reports sideways movement is left as
    // it is.
    if (view->horizontal && delta.x == 0.0f) delta.x = delta.y;
    if (m_observer.scrolled) m_observer.scrolled(view->object(), gesture);
    scroll_content(*view, delta);
    return;
  }
  if (gesture.begins) {
    // Dropped before the overlay check, so a drag that starts on an overlay cannot go on scrolling
    // the view of an earlier one.
    m_dragged.reset();
    m_dragging_pointer = gesture.pointer;
    if (overlay_takes(gesture.position, false)) return;
    if (ScrollView* view = scroll_view_at(world, gesture.position)) m_dragged = ref_to(*view);
  }
  // The view is not looked up again as the finger moves, so the drag may leave its bounds and
  // still scroll it. The gesture that begins a drag also gets here, and its delta counts.
  if (ScrollView* view = m_dragged.get()) {
    if (m_observer.scrolled) m_observer.scrolled(view->object(), gesture);
    scroll_content(*view, gesture.delta);
  }
}

}  // namespace bv
