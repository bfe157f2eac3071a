/*
 * Reads and changes a scene object's place in its tree. A new active flag is stored first, then
 * the tree is told and runs the lifecycle. Searches cover direct children or own components and
 * pass over destroyed ones.
 */
#include "core/scene_object.h"

namespace bv {

Vec2 RectLayout::anchored_position() const {
  const Vec3& p = m_owner->transform().local_position;
  return {p.x, p.y};
}

void RectLayout::set_anchored_position(Vec2 position) {
  Vec3& p = m_owner->transform().local_position;
  p.x = position.x;
  p.y = position.y;
}

// The parent's hierarchy flag already covers its ancestors, so one look upward is enough. Nothing
// here adds the object to the parent's children.
SceneObject::SceneObject(SceneTree& tree, std::string name, SceneObject* parent, bool active)
    : m_tree(&tree),
      m_name(std::move(name)),
      m_parent(parent),
      m_active_self(active),
      m_active_in_hierarchy(active && (parent == nullptr || parent->m_active_in_hierarchy)) {}

SceneObject::~SceneObject() = default;

void SceneObject::change_active_self(bool active) {
  m_active_self = active;
  m_tree->active_self_changed(*this);
}

SceneObject* SceneObject::find_child(std::string_view name) const {
  for (const auto& child : m_children) {
    if (!child->is_destroyed() && child->m_name == name) return child.get();
  }
  return nullptr;
}

Component* SceneObject::find_component(std::string_view class_name) const {
  for (const auto& component : m_components) {
    if (!component->is_destroyed() && component->class_name() == class_name) return component.get();
  }
  return nullptr;
}

// Counts the live siblings of the same name ahead of this one: of three named Star, the third
// becomes Star[2] and the first stays Star. Destroying an earlier one changes the paths of those
// after it.
std::string SceneObject::path() const {
  std::string step = m_name;
  const auto& siblings = m_parent != nullptr ? m_parent->m_children : m_tree->roots();
  std::size_t same_name_before = 0;
  for (const auto& sibling : siblings) {
    if (sibling.get() == this) break;
    if (!sibling->is_destroyed() && sibling->m_name == m_name) ++same_name_before;
  }
  if (same_name_before > 0) step += "[" + std::to_string(same_name_before) + "]";
  return m_parent != nullptr ? m_parent->path() + "/" + step : step;
}

}  // namespace bv
