#pragma once
// Paths to scene objects, as scripts and button actions write them: names from a root object
// joined by "/", each name optionally followed by "[k]", the k-th live sibling of that name,
// counted from 0. Pure.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace bv {

struct PathStep {
  std::string_view name;
  std::size_t index = 0;
};

// The first step of `path`, taken off its front; nothing when that step is malformed (an
// unclosed "[", an index that is not a whole number or beyond the counting range).
std::optional<PathStep> take_path_step(std::string_view& path);

// Whether `path` can name an object at all; else why it never can.
Result<> check_object_path(std::string_view path);

}  // namespace bv
