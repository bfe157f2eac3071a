#pragma once
// SceneWalk: the scene's active objects in draw order, each with its place on screen and the
// part of the screen its scroll views leave visible. The renderer and the hit tests share it, so
// a tap lands on exactly what is drawn.
//
// Order: roots in order, depth first; an object before its children. Objects that are destroyed
// or not active in the hierarchy are skipped with their subtrees. An object's screen position is
// the sum of the local x, y of it and its ancestors; its rectangle is that position and its
// layout's size. A ScrollView on an object with a rectangle clips its `content` object's subtree
// to that rectangle, when the content comes after the ScrollView in draw order (as a descendant
// or a later object). The scratch list keeps its capacity, so a steady walk allocates nothing.
// Main loop only.
#include <optional>
#include <vector>

#include "core/scene_object.h"
#include "engine/screen_geometry.h"
#include "engine/ui_components.h"
#include "engine/world.h"

namespace bv {

struct PlacedObject {
  SceneObject& object;
  Vec2 position;                  // on screen: the anchor, at the layout's top left corner
  std::optional<PixelRect> rect;  // on screen, when the object has a rectangle layout
  std::optional<PixelRect> clip;  // what scroll views leave visible of it; none: no limit

  // Whether the point is on the object's rectangle and not clipped away.
  bool shows(Vec2 point) const {
    return rect && rect->contains(point) && (!clip || clip->contains(point));
  }
};

class SceneWalk {
 public:
  // visitor.enter(const PlacedObject&) before an object's children,
  // visitor.leave(const PlacedObject&) after them.
  template <class Visitor>
  void run(const World& world, Visitor& visitor);

 private:
  struct ContentClip {
    const SceneObject* content;
    PixelRect clip;
  };

  template <class Visitor>
  void visit(SceneObject& object, Vec2 parent_position, std::optional<PixelRect> clip,
             Visitor& visitor);
  void note_scroll_views(const PlacedObject& placed);

  std::vector<ContentClip> m_content_clips;
};

// The screen position of an object's anchor, as the walk computes it.
Vec2 screen_position(const SceneObject& object);

template <class Visitor>
void SceneWalk::run(const World& world, Visitor& visitor) {
  m_content_clips.clear();
  for (const auto& root : world.roots()) visit(*root, Vec2{}, std::nullopt, visitor);
}

template <class Visitor>
void SceneWalk::visit(SceneObject& object, Vec2 parent_position, std::optional<PixelRect> clip,
                      Visitor& visitor) {
  if (object.is_destroyed() || !object.active_in_hierarchy()) return;
  for (const ContentClip& content : m_content_clips) {
    if (content.content == &object) clip = clip ? intersection(*clip, content.clip) : content.clip;
  }
  const Vec3& local = object.transform().local_position;
  const Vec2 position{parent_position.x + local.x, parent_position.y + local.y};
  std::optional<PixelRect> rect;
  if (const RectLayout* layout = object.rect_layout()) {
    rect = PixelRect::from({position.x, position.y, layout->size().x, layout->size().y});
  }
  const PlacedObject placed{object, position, rect, clip};
  visitor.enter(placed);
  note_scroll_views(placed);
  for (const auto& child : object.children()) visit(*child, position, clip, visitor);
  visitor.leave(placed);
}

}  // namespace bv
