#pragma once
// What a tap or a drag at a screen point reaches, judged on the same walk the renderer draws, and
// moving a ScrollView's content.
//
// The topmost surface under the point decides, as the eye sees it: the last object in draw order
// with a rectangle, carrying a Panel, a Button or a ScrollView, whose rectangle holds the point
// and is not clipped away there. A tap presses the Button on that object or on its nearest
// ancestor; a panel drawn over a button covers it, a panel inside a button presses the button.
// Labels are see-through to taps. Main loop only.
#include <optional>
#include <string>
#include <string_view>

#include "core/math_types.h"
#include "core/services/screen.h"
#include "engine/ui_components.h"
#include "engine/world.h"

namespace bv {

// The button a tap at `point` presses, or null.
Button* topmost_button_at(const World& world, Vec2 point);

// Where a finger touches an object: the middle of its rectangle, or of the part of it that is on
// the screen and that its scroll view leaves visible when the middle is not, provided what is
// drawn topmost there is the object itself, one of its ancestors (a see-through label on its
// button) or one of its descendants. Otherwise why a finger cannot, naming where the object is
// and where the screen or the view is, or what covers it: "is covered by \"Popup\" at (540,
// 960)". The object must be active in the hierarchy and have a rectangle.
struct FingerReach {
  std::optional<Vec2> point;
  std::string why_not;  // when there is no point
};
FingerReach finger_reach(const World& world, const SceneObject& object, ScreenSize screen);

// The object a developer points at (the inspector): the last object in draw order whose
// rectangle shows the point, whatever it carries, or null.
SceneObject* topmost_object_at(const World& world, Vec2 point);

// The topmost shown button (last in draw order, active in the hierarchy) whose `key` is `key`, or
// null: what the key presses.
Button* topmost_button_with_key(const World& world, std::string_view key);

// The scroll view a drag or a wheel at `point` moves: the ScrollView on the topmost surface or its
// nearest ancestor, or null.
ScrollView* scroll_view_at(const World& world, Vec2 point);

// Moves the view's content along its axis (x when horizontal, else y) by `delta` screen pixels,
// no further than keeps the content covering the view: content larger than the view stops where
// its edge meets the view's, smaller content does not move. The content's extent is its own
// rectangle joined with its active children's. Returns the distance moved; 0 when the content
// is not set.
float scroll_content(ScrollView& view, Vec2 delta);

}  // namespace bv
