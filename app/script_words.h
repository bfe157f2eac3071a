#pragma once
// Splitting one scenario line into words: spaces (or tabs) separate them, `#` outside quotes
// starts a comment, and a double-quoted part may hold spaces, `\"` and `\\` ("" is an empty
// word). Pure.
#include <string>
#include <string_view>
#include <vector>

namespace bv {

struct WordSplit {
  std::vector<std::string> words;
  std::string error;  // set for an unterminated quote
};

WordSplit split_words(std::string_view line);

// A word as a script would have to write it: quoted when it is empty or holds a space, a quote,
// a backslash or `#`.
std::string quoted_word(std::string_view word);

}  // namespace bv
