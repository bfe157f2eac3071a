#pragma once
// GestureRouter: where a pointer's gestures and the app's keys land, the same in a window and
// headless. A pointer going down on the scene's topmost button there (input/hit_testing.h) is
// `held` until it lifts or strays into a drag (`released`); a button whose pressOn is "down" is
// pressed then (a pad plays under the finger), others by the tap that ends the press. A tap goes
// to the overlay that takes the point first (the host knows its overlays). A drag or a wheel
// turn that does not start on an overlay scrolls the ScrollView under the point; a drag keeps
// scrolling the view it began on until its own pointer lifts (a second finger's tap meanwhile
// leaves it scrolling, as on a phone). Esc presses the topmost shown button whose key is "escape"
// (the on-screen Back). Every press is announced first, with its input's time when known.
// Main loop only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/runtime.h"
#include "engine/ui_components.h"
#include "input/keys.h"
#include "input/pointer_gestures.h"

namespace bv {

struct GestureFeedback {
  std::function<void(Button& button, PointerId pointer)> held;
  std::function<void(PointerId pointer)> released;
  // Before a button's press (its actions may destroy it); `input_counter` 0: not known.
  std::function<void(Button& button, std::uint64_t input_counter)> pressing;
};

class GestureRouter {
 public:
  // Whether an overlay takes the point; with `act` the gesture is a tap, which it then handles.
  using OverlayCheck = std::function<bool(Vec2 point, bool act)>;

  explicit GestureRouter(OverlayCheck overlays = {}, GestureFeedback feedback = {})
      : m_overlays(std::move(overlays)), m_feedback(std::move(feedback)) {}

  // Hears what a gesture reached before it acts (a recorder): a pointer's press of a control (and
  // where the pointer pressed it), a drag's or a wheel turn's scroll view; not what an overlay
  // took, a key, or what reached nothing. And every pointer's lift (which may end a drag).
  struct Observer {
    std::function<void(const SceneObject& control, Vec2 point)> tapped;
    std::function<void(const SceneObject& view, const Gesture& gesture)> scrolled;
    std::function<void(PointerId pointer)> released = {};
  };
  void set_observer(Observer observer) { m_observer = std::move(observer); }

  void route(Runtime& runtime, const Gesture& gesture);
  // True when the key pressed a button.
  bool route_key(Runtime& runtime, Key key);

 private:
  bool overlay_takes(Vec2 point, bool act) const { return m_overlays && m_overlays(point, act); }
  void pointer_down(Runtime& runtime, const Gesture& gesture);
  void tap(Runtime& runtime, const Gesture& gesture);
  // `input_counter` 0: a key's press, which the observer does not hear of; `pointer` where a
  // pointer pressed it.
  void press(Runtime& runtime, Button& button, std::uint64_t input_counter,
             std::optional<Vec2> pointer);
  void scroll(const World& world, const Gesture& gesture);
  void release(PointerId pointer);

  OverlayCheck m_overlays;
  GestureFeedback m_feedback;
  Ref<ScrollView> m_dragged;                     // what the current drag scrolls
  PointerId m_dragging_pointer = mouse_pointer;  // the pointer whose drag that is
  std::vector<PointerId> m_down_presses;         // pointers whose button pressed on down
  Observer m_observer;
};

}  // namespace bv
