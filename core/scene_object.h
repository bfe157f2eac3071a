#pragma once
// SceneObject: a node of the scene tree.
//
// Contract: an object is active in the hierarchy when it and all its ancestors are active; the
// lifecycle follows that state. set_active runs on_activation / on_deactivation at once, for each
// affected component, only when active-in-hierarchy really changes. Objects, their components and
// clones belong to the engine; hold them through Ref. Main loop only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/math_types.h"
#include "core/ref.h"
#include "core/scene_tree.h"

namespace bv {

class SceneObject;

struct Transform {
  Vec3 local_position;
};

// A rectangle layout: the anchored position is the transform's local x, y (anchor at the
// parent's origin, y grows downward); the size is the layout's own.
class RectLayout {
 public:
  explicit RectLayout(SceneObject& owner, Vec2 size = {}) : m_owner(&owner), m_size(size) {}
  Vec2 anchored_position() const;
  void set_anchored_position(Vec2 position);
  Vec2 size() const { return m_size; }
  void set_size(Vec2 size) { m_size = size; }
  SceneObject& object() const { return *m_owner; }

 private:
  SceneObject* m_owner;
  Vec2 m_size;
};

class SceneObject final : public Entity {
 public:
  // Active in the hierarchy when `active` and the parent (if any) is.
  SceneObject(SceneTree& tree, std::string name, SceneObject* parent, bool active);
  ~SceneObject() override;

  const std::string& name() const { return m_name; }
  bool active_self() const { return m_active_self; }
  bool active_in_hierarchy() const { return m_active_in_hierarchy; }
  void set_active(bool active) {
    if (m_active_self == active || is_destroyed()) return;  // inline: most calls change nothing
    change_active_self(active);
  }

  SceneObject* parent() const { return m_parent; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }
  // The first live child of that name, or null.
  SceneObject* find_child(std::string_view name) const;

  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }
  RectLayout* rect_layout() { return m_rect ? &*m_rect : nullptr; }
  const RectLayout* rect_layout() const { return m_rect ? &*m_rect : nullptr; }
  void set_rect_layout(Vec2 size) { m_rect.emplace(*this, size); }

  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
  template <class C>
  C* find_component() const;
  // The first live component of the class the scenes call by that name, or null.
  Component* find_component(std::string_view class_name) const;

  // Path from the scene's root object: "Songs/Song5/Lock"; a clone or a sibling that shares its
  // name gets "Name[k]" for k > 0.
  std::string path() const;

 private:
  friend class SceneObjectAccess;  // the engine's side of the tree

  void change_active_self(bool active);

  SceneTree* m_tree;
  std::string m_name;
  SceneObject* m_parent;
  bool m_active_self = true;
  bool m_active_in_hierarchy = true;
  Transform m_transform;
  std::optional<RectLayout> m_rect;
  std::vector<std::unique_ptr<Component>> m_components;
  std::vector<std::unique_ptr<SceneObject>> m_children;
};

template <class C>
C* SceneObject::find_component() const {
  for (const auto& component : m_components) {
    if (component->is_destroyed()) continue;
    if (auto* found = dynamic_cast<C*>(component.get())) return found;
  }
  return nullptr;
}

template <class C>
C* Component::find_component() const {
  return m_object->find_component<C>();
}

}  // namespace bv
