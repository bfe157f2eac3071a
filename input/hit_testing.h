#pragma once
// What a tap or a drag at a screen point reaches, judged on the same walk the renderer draws, and
// moving a ScrollView's content.
//
// The topmost surface under the point decides, as the eye sees it: the last object in draw order
// with a rectangle, carrying a Panel, a Button or a ScrollView, whose rectangle holds the point
// and is not clipped away there. A tap presses the Button on that object or on its nearest
// ancestor; a panel drawn over a button covers it, a panel inside a button presses the button.
// Labels are see-through to taps. Main loop only.
#include <string_view>

#include "core/math_types.h"
#include "engine/ui_components.h"
#include "engine/world.h"

namespace bv {

// The button a tap at `point` presses, or null.
Button* topmost_button_at(const World& world, Vec2 point);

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
