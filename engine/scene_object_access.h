#pragma once
// The engine's side of a scene object: its place in the tree, its hierarchy state and its end.
// System code never sees these.
#include <memory>
#include <vector>

#include "core/scene_object.h"

namespace bv {

class SceneObjectAccess {
 public:
  static std::vector<std::unique_ptr<SceneObject>>& children(SceneObject& o) {
    return o.m_children;
  }
  static std::vector<std::unique_ptr<Component>>& components(SceneObject& o) {
    return o.m_components;
  }
  static void set_active_in_hierarchy(SceneObject& o, bool active) {
    o.m_active_in_hierarchy = active;
  }
  static void end_life(SceneObject& o) { o.drop_lifeline(); }
};

}  // namespace bv
