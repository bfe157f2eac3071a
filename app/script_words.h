#pragma once
// Splitting one scenario line into words: spaces (or tabs) separate them, `#` outside quotes
// starts a comment, and a double-quoted part may hold spaces, `\"` and `\\` ("" is an empty
// word). Pure.
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace bv {

// The words, or an unterminated quote.
Result<std::vector<std::string>> split_words(std::string_view line);

// A word as a script would have to write it: quoted when it is empty or holds a space, a quote,
// a backslash or `#`.
std::string quoted_word(std::string_view word);

}  // namespace bv
