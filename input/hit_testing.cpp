/*
 * Finds what lies at a screen point by running small visitors over a SceneWalk and keeping the
 * last object that qualifies, which is the one drawn on top. The button and scroll-view queries
 * share one surface search and then climb the parents from its result. finger_reach runs two
 * walks, the first to learn where the object is placed and the second to see what is topmost at
 * the chosen point. Scrolling measures the content on screen and limits the movement before
 * changing the content's local position. Results are plain pointers into the world and own
 * nothing.
 */
#include "input/hit_testing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/scene_walk.h"

namespace bv {
namespace {

template <class C>
bool carries(const SceneObject& object) {
  return object.find_component<C>() != nullptr;
}

class TopmostSurface {
 public:
  explicit TopmostSurface(Vec2 point) : m_point(point) {}

  // Each match overwrites the one before, so after the walk m_found is the last in draw order.
  void enter(const PlacedObject& placed) {
    if (!placed.shows(m_point)) return;
    const SceneObject& object = placed.object;
    // An object with none of these three is skipped, so a surface found beneath it keeps the hit.
    if (carries<Panel>(object) || carries<Button>(object) || carries<ScrollView>(object)) {
      m_found = &object;
    }
  }
  void leave(const PlacedObject&) {}

  const SceneObject* found() const { return m_found; }

 private:
  Vec2 m_point;
  const SceneObject* m_found = nullptr;
};

class TopmostObject {
 public:
  explicit TopmostObject(Vec2 point) : m_point(point) {}
  // No component test here, so a label can be the result, which TopmostSurface does not allow.
  void enter(const PlacedObject& placed) {
    if (placed.shows(m_point)) m_found = &placed.object;
  }
  void leave(const PlacedObject&) {}
  SceneObject* found() const { return m_found; }

 private:
  Vec2 m_point;
  SceneObject* m_found = nullptr;
};

class KeyedButton {
 public:
  explicit KeyedButton(std::string_view key) : m_key(key) {}
  void enter(const PlacedObject& placed) {
    if (!placed.rect) return;
    // Checks each component rather than using find_component, so several buttons on one object can
    // have different keys. The last match wins.
    for (const auto& component : placed.object.components()) {
      auto* button = dynamic_cast<Button*>(component.get());
      if (button != nullptr && !button->is_destroyed() && button->key == m_key) m_found = button;
    }
  }
  void leave(const PlacedObject&) {}
  Button* found() const { return m_found; }

 private:
  std::string_view m_key;
  Button* m_found = nullptr;
};

const SceneObject* topmost_surface_at(const World& world, Vec2 point) {
  SceneWalk walk;
  TopmostSurface surface(point);
  walk.run(world, surface);
  return surface.found();
}

// Starts with the object itself and then climbs. A null start gives null, so a search that hit
// nothing can be passed straight in.
template <class C>
C* nearest_on_self_or_ancestor(const SceneObject* object) {
  for (; object != nullptr; object = object->parent()) {
    if (C* found = object->find_component<C>()) return found;
  }
  return nullptr;
}

struct Span {
  // The ends start inverted, so the first join replaces both and an untouched span counts as
  // empty.
  float low = std::numeric_limits<float>::max();
  // lowest() and not min(), which for a float is the smallest positive value and would be too high
  // for content at negative coordinates.
  float high = std::numeric_limits<float>::lowest();
  // Joining (100, 50) and then (-20, 40) gives a span from -20 to 150.
  void join(float start, float length) {
    low = std::min(low, start);
    high = std::max(high, start + length);
  }
  bool empty() const { return low > high; }
};

// Along one axis: the object's own rectangle and its active children's, on screen.
Span content_extent(const SceneObject& content, bool horizontal) {
  Span span;
  const auto add = [&](const SceneObject& object) {
    const RectLayout* layout = object.rect_layout();
    if (layout == nullptr) return;
    const Vec2 position = screen_position(object);
    span.join(horizontal ? position.x : position.y,
              horizontal ? layout->size().x : layout->size().y);
  };
  add(content);
  // Only direct children are joined; a grandchild that reaches further does not widen the span.
  for (const auto& child : content.children()) {
    if (!child->is_destroyed() && child->active_self()) add(*child);
  }
  return span;
}

// The walk's placing of one object.
class PlacingOf {
 public:
  explicit PlacingOf(const SceneObject& object) : m_object(&object) {}
  void enter(const PlacedObject& placed) {
    if (&placed.object == m_object) {
      rect = placed.rect;
      clip = placed.clip;
      found = true;
    }
  }
  void leave(const PlacedObject&) {}

  // Kept apart from rect because a visited object may have no rectangle, and finger_reach gives a
  // different reason for each case.
  bool found = false;
  std::optional<PixelRect> rect;
  std::optional<PixelRect> clip;

 private:
  const SceneObject* m_object;
};

std::string rect_text(const PixelRect& rect) {
  return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ") " +
         std::to_string(rect.width) + "x" + std::to_string(rect.height);
}

// Rounds down rather than towards zero, so a point at -0.5 is written as -1 and not as pixel 0.
std::string point_text(Vec2 point) {
  return "(" + std::to_string(static_cast<int>(std::floor(point.x))) + ", " +
         std::to_string(static_cast<int>(std::floor(point.y))) + ")";
}

// True when b is a itself or one of its ancestors. The order of the arguments matters, so
// finger_reach asks both ways round.
bool in_line(const SceneObject& a, const SceneObject& b) {
  for (const SceneObject* up = &a; up != nullptr; up = up->parent())
    if (up == &b) return true;
  return false;
}

// The scroll view whose visible area holds the object: on an ancestor, or one whose content is.
const SceneObject* clipping_view(const SceneObject& object) {
  // Begins at the parent, so a ScrollView on the object itself is not named as the one that clips
  // it.
  for (const SceneObject* up = object.parent(); up != nullptr; up = up->parent()) {
    if (up->find_component<ScrollView>() != nullptr) return up;
  }
  return nullptr;
}

}  // namespace

Button* topmost_button_at(const World& world, Vec2 point) {
  return nearest_on_self_or_ancestor<Button>(topmost_surface_at(world, point));
}

FingerReach finger_reach(const World& world, const SceneObject& object, ScreenSize screen) {
  const std::string name = "\"" + object.path() + "\"";
  SceneWalk walk;
  PlacingOf placing(object);
  walk.run(world, placing);
  if (!placing.found) return {std::nullopt, name + " is not active in the hierarchy"};
  if (!placing.rect) return {std::nullopt, name + " has no rectangle on screen"};
  const PixelRect rect = *placing.rect;
  const PixelRect on_screen = intersection(rect, PixelRect::whole(screen));
  if (on_screen.empty()) {
    return {std::nullopt, name + " is off the screen: it is at " + rect_text(rect) +
                              ", the screen is " + rect_text(PixelRect::whole(screen))};
  }
  const PixelRect visible = placing.clip ? intersection(on_screen, *placing.clip) : on_screen;
  // on_screen is not empty here, so only the clip can have emptied the result; that is why
  // placing.clip can be read below without a test.
  if (visible.empty()) {
    const SceneObject* view = clipping_view(object);
    return {std::nullopt, name + " is outside the visible area of " +
                              (view != nullptr ? "its scroll view \"" + view->path() + "\""
                                               : std::string("its scroll view")) +
                              ": it is at " + rect_text(rect) + ", the view shows " +
                              rect_text(*placing.clip)};
  }
  const RectLayout* layout = object.rect_layout();
  const Vec2 corner = screen_position(object);
  Vec2 point{corner.x + layout->size().x / 2.0f, corner.y + layout->size().y / 2.0f};
  // On a screen 1080 wide, an object from x 900 to 1300 has its middle at 1100, which is off the
  // screen. The visible part is 900 to 1080, so the finger goes to 990.
  if (!visible.contains(point)) {
    point = {static_cast<float>(visible.x) + static_cast<float>(visible.width) / 2.0f,
             static_cast<float>(visible.y) + static_cast<float>(visible.height) / 2.0f};
  }
  const SceneObject* topmost = topmost_surface_at(world, point);
  // No surface at the point means nothing covers the object, as with a label that has no panel
  // behind it.
  if (topmost != nullptr && !in_line(object, *topmost) && !in_line(*topmost, object)) {
    return {std::nullopt,
            name + " is covered by \"" + topmost->path() + "\" at " + point_text(point)};
  }
  return {point, {}};
}

SceneObject* topmost_object_at(const World& world, Vec2 point) {
  SceneWalk walk;
  TopmostObject topmost(point);
  walk.run(world, topmost);
  return topmost.found();
}

Button* topmost_button_with_key(const World& world, std::string_view key) {
  SceneWalk walk;
  KeyedButton keyed(key);
  walk.run(world, keyed);
  return keyed.found();
}

ScrollView* scroll_view_at(const World& world, Vec2 point) {
  return nearest_on_self_or_ancestor<ScrollView>(topmost_surface_at(world, point));
}

float scroll_content(ScrollView& view, Vec2 delta) {
  SceneObject* content = view.content.get();
  if (content == nullptr) return 0.0f;
  const bool horizontal = view.horizontal;
  float move = horizontal ? delta.x : delta.y;

  const RectLayout* frame = view.object().rect_layout();
  const Span extent = content_extent(*content, horizontal);
  // When the view has no layout or the content has no measurable rectangle there are no limits to
  // work out, and the full delta is applied.
  if (frame != nullptr && !extent.empty()) {
    const Vec2 position = screen_position(view.object());
    const float view_low = horizontal ? position.x : position.y;
    const float view_high = view_low + (horizontal ? frame->size().x : frame->size().y);
    // Zero is always allowed, so content placed outside the range never jumps; it only moves
    // back towards it.
    const float lowest = std::min(0.0f, view_high - extent.high);
    const float highest = std::max(0.0f, view_low - extent.low);
    // With a view from 0 to 800 and content from 0 to 2000, lowest is -1200 and highest is 0: a
    // delta of -1500 moves -1200, and +50 moves nothing. Content from 0 to 300 gives 0 for both
    // limits and stays still.
    move = std::clamp(move, lowest, highest);
  }
  Vec3& local = content->transform().local_position;
  (horizontal ? local.x : local.y) += move;
  return move;
}

}  // namespace bv
