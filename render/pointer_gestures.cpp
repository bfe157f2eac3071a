/*
 * Keeps at most one press and queues what it becomes; moves and releases without a press are
 * ignored, while wheel turns need none.
 */
#include "render/pointer_gestures.h"

#include <cmath>

namespace bv {

void PointerGestures::down(Vec2 at) {
  m_press = Press{at, at, false};
}

void PointerGestures::move(Vec2 to) {
  if (!m_press) return;
  Press& press = *m_press;
  const bool begins = !press.dragging;
  if (begins) {
    const float distance = std::hypot(to.x - press.start.x, to.y - press.start.y);
    if (distance <= m_tap_slop_pixels) return;
    press.dragging = true;
  }
  m_pending.push_back(
      {Gesture::Kind::drag, press.start, Vec2{to.x - press.last.x, to.y - press.last.y}, begins});
  press.last = to;
}

void PointerGestures::up(Vec2 at) {
  if (!m_press) return;
  // The release point counts as a last move, so a press that passes the slop only on release
  // becomes a drag.
  move(at);
  if (!m_press->dragging) m_pending.push_back({Gesture::Kind::tap, m_press->start, Vec2{}, false});
  m_press.reset();
}

void PointerGestures::wheel(Vec2 at, Vec2 turn_pixels) {
  m_pending.push_back({Gesture::Kind::wheel, at, turn_pixels, false});
}

}  // namespace bv
