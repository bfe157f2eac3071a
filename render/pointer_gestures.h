#pragma once
// PointerGestures: turns one pointer's down, move and up (mouse or finger) and wheel turns into
// taps, drags and wheel scrolls, in screen pixels.
//
// A press that ends within `tap_slop_pixels` of where it began is a tap at the point where it
// began (released, as a click is). Once it strays further it is a drag for the rest of the press:
// drags report each movement, with where the press began, the first one including the way up to
// the slop, so the content follows the pointer exactly. Gestures wait in order until the host
// takes them at the frame's input phase; the list keeps its capacity. Main loop only.
#include <optional>
#include <span>
#include <vector>

#include "platform/math_types.h"

namespace bv {

struct Gesture {
  enum class Kind { tap, drag, wheel };
  Kind kind = Kind::tap;
  Vec2 position;        // tap: where; drag: where the press began; wheel: where the pointer is
  Vec2 delta;           // drag: the movement since the last report; wheel: the turn, in pixels
  bool begins = false;  // drag: the first report of this press
};

class PointerGestures {
 public:
  explicit PointerGestures(float tap_slop_pixels = 24.0f) : m_tap_slop_pixels(tap_slop_pixels) {}

  void down(Vec2 at);
  void move(Vec2 to);
  void up(Vec2 at);
  void wheel(Vec2 at, Vec2 turn_pixels);
  // The press ends without a tap (the window lost the pointer).
  void cancel() { m_press.reset(); }

  std::span<const Gesture> pending() const { return m_pending; }
  void clear() { m_pending.clear(); }

 private:
  struct Press {
    Vec2 start;
    Vec2 last;
    bool dragging = false;
  };

  float m_tap_slop_pixels;
  std::optional<Press> m_press;
  std::vector<Gesture> m_pending;
};

}  // namespace bv
