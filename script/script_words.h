#pragma once
// Splitting one scenario line into words: spaces (or tabs) separate them, `#` outside quotes
// starts a comment, and a double-quoted part may hold spaces, `\"` and `\\` ("" is an empty
// word). Pure.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace bv {

// The words, or an unterminated quote.
Result<std::vector<std::string>> split_words(std::string_view line);

// Numbers as scripts write them: decimal, optional sign and exponent, finite.
std::optional<double> parse_number(std::string_view word);
std::optional<std::int64_t> parse_integer(std::string_view word);
// A number that a float holds without becoming infinite: a point, a distance, a position.
std::optional<float> parse_float(std::string_view word);

// A word as a script would have to write it: quoted when it is empty or holds a space, a quote,
// a backslash or `#`.
std::string quoted_word(std::string_view word);

}  // namespace bv
