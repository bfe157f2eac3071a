/*
 * Turns live scene objects into console text and matches mistyped names to known ones. The tree
 * and field listings walk children and components, pass over destroyed ones, and append to one
 * string. The hint functions return a ready-made suffix, empty when nothing fits, so a caller can
 * add it to a message without testing it; the name lists at the end supply candidates for them.
 */
#include "script/scenario_inspect.h"

#include "core/scene_object.h"
#include "engine/name_hint.h"

namespace bv {
namespace {

std::string components_of(const SceneObject& object) {
  std::string out;
  for (const auto& component : object.components()) {
    if (component->is_destroyed()) continue;
    out += (out.empty() ? "" : ", ") + component->class_info().name;
  }
  return out.empty() ? "" : "  [" + out + "]";
}

// Goes depth first, parent before children, two spaces a level: an object at depth 2 starts after
// four spaces. A destroyed object takes its whole subtree out of the listing.
void add_tree(const SceneObject& object, int depth, std::string& out) {
  if (object.is_destroyed()) return;
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + object.name();
  if (!object.active_self()) out += "  (inactive)";
  out += components_of(object) + "\n";
  for (const auto& child : object.children()) add_tree(*child, depth + 1, out);
}

}  // namespace

std::string tree_text(const World& world, const SceneObject* top) {
  std::string out;
  if (top != nullptr) {
    add_tree(*top, 0, out);
  } else {
    for (const auto& root : world.roots()) add_tree(*root, 0, out);
  }
  // Each object ends its own line, so the last newline is dropped here.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string fields_text(const SceneObject& object, const ClassInfo* only) {
  std::string out;
  for (const auto& component : object.components()) {
    if (component->is_destroyed()) continue;
    const ClassInfo& info = component->class_info();
    // Classes are compared by address: `only` must be the very ClassInfo the component reports,
    // not an equal copy.
    if (only != nullptr && &info != only) continue;
    out += (out.empty() ? "" : "\n") + info.name + ":";
    if (info.fields.empty()) out += " (no fields)";
    for (const FieldInfo& field : info.fields) {
      out += "\n  " + field.name + " = " + (field.text ? field.text(*component) : "?");
      if (field.access == Access::run_time) out += "  (run time)";
    }
  }
  return out;
}

// The first likely name in list order wins, not the closest; a name equal to `written` is passed
// over, as it would suggest nothing new.
std::string did_you_mean(std::string_view written, const std::vector<std::string>& known) {
  for (const std::string& name : known) {
    if (name != written && looks_like(written, name)) return " (did you mean \"" + name + "\"?)";
  }
  return "";
}

// Extends `found` step by step until a step names no object. For "Menu/Pley/Icon", with "Menu"
// found and a child "Play" that looks_like accepts, the result suggests "Menu/Play/Icon": the part
// after the wrong step is carried over unchecked.
std::string did_you_mean_path(const World& world, std::string_view path) {
  std::string found;  // the longest prefix that names an object
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view step = rest.substr(0, slash);
    const std::string next = found.empty() ? std::string(step) : found + "/" + std::string(step);
    if (world.find(next) == nullptr) {
      std::vector<std::string> siblings;
      if (found.empty()) {
        for (const auto& root : world.roots())
          if (!root->is_destroyed()) siblings.push_back(root->name());
      } else if (const SceneObject* parent = world.find(found)) {
        for (const auto& child : parent->children())
          if (!child->is_destroyed()) siblings.push_back(child->name());
      }
      for (const std::string& name : siblings) {
        if (name == step || !looks_like(step, name)) continue;
        std::string suggestion = found.empty() ? name : found + "/" + name;
        if (slash != std::string_view::npos) suggestion += std::string(rest.substr(slash));
        return " (did you mean \"" + suggestion + "\"?)";
      }
      return "";
    }
    found = next;
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return "";
}

std::vector<std::string> class_names(const Registry& registry) {
  std::vector<std::string> names;
  for (const auto& info : registry.classes()) names.push_back(info->name);
  return names;
}

std::vector<std::string> field_names(const ClassInfo& info) {
  std::vector<std::string> names;
  for (const FieldInfo& field : info.fields) names.push_back(field.name);
  return names;
}

}  // namespace bv
