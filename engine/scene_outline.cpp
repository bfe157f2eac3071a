/*
 * Stores the tree as index lists, one for the roots and one per object, and resolves a path by
 * descending them one step at a time. Names and components are read from the parser's object
 * vector at each call, so that vector must outlive the outline.
 */
#include "engine/scene_outline.h"

namespace bv {

void SceneOutline::add(ObjectIndex index) {
  // A parent is added before its children, so this size covers the parent's slot too, and gives a
  // leaf an empty list for find to search.
  if (m_children.size() <= index) m_children.resize(index + 1);
  const std::optional<ObjectIndex> parent = (*m_objects)[index].parent;
  (parent ? m_children[*parent] : m_roots).push_back(index);
}

SceneOutline::Lookup SceneOutline::find(std::string_view path) const {
  if (path.empty()) return {std::nullopt, "the path is empty"};
  const std::vector<ObjectIndex>* level = &m_roots;
  std::optional<ObjectIndex> found;
  std::string_view rest = path;
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string_view step = rest.substr(0, slash);
    std::optional<ObjectIndex> next;
    for (ObjectIndex candidate : *level) {
      if ((*m_objects)[candidate].name == step) {
        next = candidate;
        break;
      }
    }
    if (!next) {
      const std::string where =
          found ? "under '" + path_of(*found) + "'" : "among the root objects";
      return {std::nullopt, "no object '" + std::string(step) + "' " + where};
    }
    found = next;
    if (slash == std::string_view::npos) return {found, {}};
    // For "A/" the rest is empty, and a child with an empty name is looked up.
    rest = rest.substr(slash + 1);
    level = &m_children[*found];
  }
}

bool SceneOutline::carries(ObjectIndex object, std::string_view class_name) const {
  for (const ComponentEntry& component : (*m_objects)[object].components) {
    if (component.info->name == class_name) return true;
  }
  return false;
}

std::string SceneOutline::path_of(ObjectIndex object) const {
  const ObjectEntry& entry = (*m_objects)[object];
  return entry.parent ? path_of(*entry.parent) + "/" + entry.name : entry.name;
}

}  // namespace bv
