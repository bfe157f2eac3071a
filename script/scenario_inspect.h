#pragma once
// What the console shows of a running scene, and "did you mean" for names a line got wrong.
//   tree [PATH]           the objects under PATH (all roots without), one a line, indented, with
//                         their own active flag when off and their components
//   fields PATH[:Class]   each component on PATH (or that class's only) with its fields' values
// Main loop only; pure reads.
#include <string>
#include <string_view>
#include <vector>

#include "core/class_info.h"
#include "core/registry.h"
#include "engine/world.h"

namespace bv {

std::string tree_text(const World& world, const SceneObject* top);
std::string fields_text(const SceneObject& object, const ClassInfo* only);

// " (did you mean "X"?)" when one of `known` looks like `written` mistyped, else "".
std::string did_you_mean(std::string_view written, const std::vector<std::string>& known);
// The same for an object path: the first step that names no object, matched to its siblings.
std::string did_you_mean_path(const World& world, std::string_view path);

std::vector<std::string> class_names(const Registry& registry);
std::vector<std::string> field_names(const ClassInfo& info);

}  // namespace bv
