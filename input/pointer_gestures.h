#pragma once
// PointerGestures: turns the pointers' down, move and up (the mouse, and each finger on its own)
// and wheel turns into presses, taps, drags, releases and wheel scrolls, in screen pixels.
//
// A pointer going down is a `press` at once (buttons show it under the finger, pads play). A
// press that ends within `tap_slop_pixels` of where it began is then a `tap` at the point where it
// began (released, as a click is). Once it strays further it is a drag for the rest of the press:
// drags report each movement, with where the press began, the first one including the way up to
// the slop, so the content follows the pointer exactly. Every press ends with a `release`, also
// when cancelled. Each gesture names its pointer and the performance-counter time of the input
// that made it. Gestures wait in order until the host takes them at the frame's input phase; the
// lists keep their capacity. Main loop only.
#include <cstdint>
#include <span>
#include <vector>

#include "core/math_types.h"

namespace bv {

using PointerId = std::int64_t;
inline constexpr PointerId mouse_pointer = -1;

struct Gesture {
  enum class Kind { press, tap, drag, release, wheel };
  Kind kind = Kind::tap;
  Vec2 position;  // press, tap: where; drag, release: where the press began; wheel: the pointer
  Vec2 delta;     // drag: the movement since the last report; wheel: the turn, in pixels
  bool begins = false;  // drag: the first report of this press
  PointerId pointer = mouse_pointer;
  std::uint64_t input_counter = 0;  // SDL performance counter when the input happened; 0: unknown
};

class PointerGestures {
 public:
  explicit PointerGestures(float tap_slop_pixels = 24.0f) : m_tap_slop_pixels(tap_slop_pixels) {
    m_presses.reserve(10);
  }

  void down(PointerId pointer, Vec2 at, std::uint64_t input_counter = 0);
  void move(PointerId pointer, Vec2 to);
  void up(PointerId pointer, Vec2 at, std::uint64_t input_counter = 0);
  void wheel(Vec2 at, Vec2 turn_pixels);
  // The mouse's press, for hosts and tests with one pointer.
  void down(Vec2 at) { down(mouse_pointer, at); }
  void move(Vec2 to) { move(mouse_pointer, to); }
  void up(Vec2 at) { up(mouse_pointer, at); }
  // Every press ends without a tap (the window lost the pointer).
  void cancel();

  std::span<const Gesture> pending() const { return m_pending; }
  void clear() { m_pending.clear(); }

 private:
  struct Press {
    PointerId pointer;
    Vec2 start;
    Vec2 last;
    bool dragging = false;
  };

  Press* press_of(PointerId pointer);
  void end(PointerId pointer);

  float m_tap_slop_pixels;
  std::vector<Press> m_presses;  // the pointers down now
  std::vector<Gesture> m_pending;
};

}  // namespace bv
