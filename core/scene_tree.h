#pragma once
// SceneTree: what a scene object asks of the tree that holds it. The engine's scene tree
// implements it; system code reaches the tree only through its objects. Main loop only.
#include <memory>
#include <vector>

namespace bv {

class SceneObject;

class SceneTree {
 public:
  virtual const std::vector<std::unique_ptr<SceneObject>>& roots() const = 0;
  // The object's own active flag changed: the tree runs the lifecycle that follows from it.
  virtual void active_self_changed(SceneObject& object) = 0;

 protected:
  ~SceneTree() = default;  // a tree is never destroyed through this interface
};

}  // namespace bv
