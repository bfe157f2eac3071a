#include "engine/scene_walk.h"

namespace bv {

void SceneWalk::note_scroll_views(const PlacedObject& placed) {
  if (!placed.rect) return;
  for (const auto& component : placed.object.components()) {
    if (component->is_destroyed()) continue;
    const auto* view = dynamic_cast<const ScrollView*>(component.get());
    if (view == nullptr) continue;
    if (const SceneObject* content = view->content.get()) {
      const PixelRect clip = placed.clip ? intersection(*placed.clip, *placed.rect) : *placed.rect;
      m_content_clips.push_back({content, clip});
    }
  }
}

Vec2 screen_position(const SceneObject& object) {
  // Summed from the root down, as the walk does, so both give the very same floats.
  const Vec2 parent = object.parent() != nullptr ? screen_position(*object.parent()) : Vec2{};
  const Vec3& local = object.transform().local_position;
  return {parent.x + local.x, parent.y + local.y};
}

}  // namespace bv
