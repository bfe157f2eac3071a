#pragma once
// Whether a name a file wrote is probably a known one mistyped: the same ignoring case, or one
// letter added, dropped, changed or two neighbours swapped. For "did you mean" hints. Pure.
#include <string_view>

namespace bv {

bool looks_like(std::string_view written, std::string_view known);

}  // namespace bv
