/*
 * Keeps a record of each pointer that is down and appends gestures to one pending list in the
 * order they arise. down opens a record, move decides when it becomes a drag, and up or cancel
 * closes it through end, which queues the release.
 */
#include "input/pointer_gestures.h"

#include <algorithm>
#include <cmath>

namespace bv {

// The result points into m_presses, so it must be looked up again after a press is added or ended.
PointerGestures::Press* PointerGestures::press_of(PointerId pointer) {
  const auto found = std::find_if(m_presses.begin(), m_presses.end(),
                                  [pointer](const Press& p) { return p.pointer == pointer; });
  return found == m_presses.end() ? nullptr : &*found;
}

void PointerGestures::down(PointerId pointer, Vec2 at, std::uint64_t input_counter) {
  if (press_of(pointer) != nullptr) end(pointer);  // a lost up: the old press ends first
  m_presses.push_back({pointer, at, at, false});
  m_pending.push_back({Gesture::Kind::press, at, Vec2{}, false, pointer, input_counter});
}

void PointerGestures::move(PointerId pointer, Vec2 to) {
  Press* press = press_of(pointer);
  if (press == nullptr) return;
  const bool begins = !press->dragging;
  if (begins) {
    const float distance = std::hypot(to.x - press->start.x, to.y - press->start.y);
    // last stays at the start until the slop is passed. With a slop of 24, moves to 10 and then 30
    // pixels away report one drag of 30.
    if (distance <= m_tap_slop_pixels) return;
    press->dragging = true;
  } else if (to.x == press->last.x && to.y == press->last.y) {
    return;  // no movement to report
  }
  m_pending.push_back({Gesture::Kind::drag, press->start,
                       Vec2{to.x - press->last.x, to.y - press->last.y}, begins, pointer, 0});
  press->last = to;
}

void PointerGestures::up(PointerId pointer, Vec2 at, std::uint64_t input_counter) {
  Press* press = press_of(pointer);
  if (press == nullptr) return;
  // Runs the final position through move first, so a quick swipe whose only movement arrives with
  // the up becomes a drag and not a tap.
  move(pointer, at);
  press = press_of(pointer);
  if (!press->dragging)
    m_pending.push_back({Gesture::Kind::tap, press->start, Vec2{}, false, pointer, input_counter});
  end(pointer);
}

void PointerGestures::end(PointerId pointer) {
  // The pointer must be down: the record is read without a null test.
  const Press* press = press_of(pointer);
  m_pending.push_back({Gesture::Kind::release, press->start, Vec2{}, false, pointer, 0});
  std::erase_if(m_presses, [pointer](const Press& p) { return p.pointer == pointer; });
}

void PointerGestures::cancel() {
  while (!m_presses.empty()) end(m_presses.back().pointer);
}

void PointerGestures::wheel(Vec2 at, Vec2 turn_pixels) {
  m_pending.push_back({Gesture::Kind::wheel, at, turn_pixels, false, mouse_pointer, 0});
}

}  // namespace bv
