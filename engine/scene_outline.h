#pragma once
// SceneOutline: the object tree of a scene file being read, for resolving reference paths
// ("Songs/Song5/Timer", names from a root object joined by '/') to document indices. Built in
// document order while the objects are read; the components are consulted as they are then.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_document.h"

namespace bv {

class SceneOutline {
 public:
  explicit SceneOutline(const std::vector<ObjectEntry>& objects) : m_objects(&objects) {}

  // Records object `index` (already in the list) under its parent.
  void add(ObjectIndex index);

  struct Lookup {
    std::optional<ObjectIndex> object;
    std::string why_not;  // when not found: which step of the path matched nothing
  };
  Lookup find(std::string_view path) const;

  // Whether the object carries a component of that class (by scene name).
  bool carries(ObjectIndex object, std::string_view class_name) const;
  std::string path_of(ObjectIndex object) const;

 private:
  const std::vector<ObjectEntry>* m_objects;
  std::vector<ObjectIndex> m_roots;
  std::vector<std::vector<ObjectIndex>> m_children;  // by object index
};

}  // namespace bv
