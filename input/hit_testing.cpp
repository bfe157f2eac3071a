#include "input/hit_testing.h"

#include <algorithm>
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

  void enter(const PlacedObject& placed) {
    if (!placed.shows(m_point)) return;
    const SceneObject& object = placed.object;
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

template <class C>
C* nearest_on_self_or_ancestor(const SceneObject* object) {
  for (; object != nullptr; object = object->parent()) {
    if (C* found = object->find_component<C>()) return found;
  }
  return nullptr;
}

struct Span {
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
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
  for (const auto& child : content.children()) {
    if (!child->is_destroyed() && child->active_self()) add(*child);
  }
  return span;
}

}  // namespace

Button* topmost_button_at(const World& world, Vec2 point) {
  return nearest_on_self_or_ancestor<Button>(topmost_surface_at(world, point));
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
  if (frame != nullptr && !extent.empty()) {
    const Vec2 position = screen_position(view.object());
    const float view_low = horizontal ? position.x : position.y;
    const float view_high = view_low + (horizontal ? frame->size().x : frame->size().y);
    // Zero is always allowed, so content placed outside the range never jumps; it only moves
    // back towards it.
    const float lowest = std::min(0.0f, view_high - extent.high);
    const float highest = std::max(0.0f, view_low - extent.low);
    move = std::clamp(move, lowest, highest);
  }
  Vec3& local = content->transform().local_position;
  (horizontal ? local.x : local.y) += move;
  return move;
}

}  // namespace bv
