/*
 * Sends each gesture to its first taker: an overlay, then the scene's button or scroll view under
 * the point. Taps and wheel turns are settled in one call, while a drag's view is remembered from
 * its first gesture until the next drag begins, so a drag's gestures must arrive in order.
 */
#include "render/gesture_router.h"

#include "render/hit_testing.h"

namespace bv {

void GestureRouter::route(Runtime& runtime, const Gesture& gesture) {
  if (gesture.kind == Gesture::Kind::tap) {
    tap(runtime, gesture.position);
  } else {
    scroll(runtime.world(), gesture);
  }
}

void GestureRouter::tap(Runtime& runtime, Vec2 point) {
  if (overlay_takes(point, true)) return;
  Button* button = topmost_button_at(runtime.world(), point);
  if (button == nullptr) return;
  if (m_observer.tapped) m_observer.tapped(button->object());
  if (m_feedback) m_feedback(*button);
  runtime.press(*button);
}

void GestureRouter::scroll(const World& world, const Gesture& gesture) {
  if (gesture.kind == Gesture::Kind::wheel) {
    if (overlay_takes(gesture.position, false)) return;
    ScrollView* view = scroll_view_at(world, gesture.position);
    if (view == nullptr) return;
    // A plain wheel turns vertically; on a horizontal view that moves it sideways.
    Vec2 delta = gesture.delta;
    if (view->horizontal && delta.x == 0.0f) delta.x = delta.y;
    if (m_observer.scrolled) m_observer.scrolled(view->object(), gesture);
    scroll_content(*view, delta);
    return;
  }
  if (gesture.begins) {
    // Cleared before the overlay check, so a drag that starts on an overlay, or where no view
    // lies, scrolls nothing instead of moving the previous drag's view.
    m_dragged.reset();
    if (overlay_takes(gesture.position, false)) return;
    if (ScrollView* view = scroll_view_at(world, gesture.position)) m_dragged = ref_to(*view);
  }
  if (ScrollView* view = m_dragged.get()) {
    if (m_observer.scrolled) m_observer.scrolled(view->object(), gesture);
    scroll_content(*view, gesture.delta);
  }
}

}  // namespace bv
