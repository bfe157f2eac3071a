#pragma once
// A look at settings text before the TOML library reads it. The library's table of non-ASCII
// whitespace has holes (U+00A1 ... U+0499 and U+FB26 ... U+FEFE) that end in undefined behaviour
// wherever it asks "is this whitespace?": outside strings and comments, and in a multi-line
// basic string after a backslash. Valid TOML holds only ASCII in those places, so any other
// character there is refused here, with its place, and the library never sees it. Pure.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bv {

struct TextProblem {
  std::size_t line = 1;
  std::size_t column = 1;  // in characters, as the TOML library counts them
  std::string what;
};

std::optional<TextProblem> toml_text_problem(std::string_view text);

}  // namespace bv
