#pragma once
// Where scenes come from: the build list of a content folder, or a test's own builder.
#include <string>

namespace bv {

class World;

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int scene_count() const = 0;
  virtual std::string scene_name(int build_index) const = 0;
  // Creates the scene's objects and components in `world` and awakens them in creation order.
  virtual void build(int build_index, World& world) = 0;
};

}  // namespace bv
