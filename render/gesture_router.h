#pragma once
// GestureRouter: where a pointer's gestures land, the same in a window and headless. A tap goes
// to the overlay that takes the point (the host knows its overlays), else presses the scene's
// topmost button there (render/hit_testing.h). A drag or a wheel turn that does not start on an
// overlay scrolls the ScrollView under the point; a drag keeps scrolling the view it began on.
// Main loop only.
#include <functional>

#include "engine/runtime.h"
#include "engine/ui_components.h"
#include "render/pointer_gestures.h"

namespace bv {

class GestureRouter {
 public:
  // Whether an overlay takes the point; with `act` the gesture is a tap, which it then handles.
  using OverlayCheck = std::function<bool(Vec2 point, bool act)>;
  // Before a button's press: its actions may destroy it.
  using PressFeedback = std::function<void(Button& button)>;

  explicit GestureRouter(OverlayCheck overlays = {}, PressFeedback feedback = {})
      : m_overlays(std::move(overlays)), m_feedback(std::move(feedback)) {}

  // Hears what a gesture reached before it acts (a recorder): a tap's control, a drag's or a
  // wheel turn's scroll view; not what an overlay took or what reached nothing.
  struct Observer {
    std::function<void(const SceneObject& control)> tapped;
    std::function<void(const SceneObject& view, const Gesture& gesture)> scrolled;
  };
  void set_observer(Observer observer) { m_observer = std::move(observer); }

  void route(Runtime& runtime, const Gesture& gesture);

 private:
  bool overlay_takes(Vec2 point, bool act) const { return m_overlays && m_overlays(point, act); }
  void tap(Runtime& runtime, Vec2 point);
  void scroll(const World& world, const Gesture& gesture);

  OverlayCheck m_overlays;
  PressFeedback m_feedback;
  Ref<ScrollView> m_dragged;  // what the current drag scrolls
  Observer m_observer;
};

}  // namespace bv
