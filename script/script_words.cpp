/*
 * Splits a script line into words, reads words as numbers, and writes a word back in quotes where
 * it needs them. The splitter is a single pass with two flags, one for being inside quotes and one
 * for having begun a word. Quoting escapes the same two characters that the splitter unescapes
 * within quotes.
 */
#include "script/script_words.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/whole_number.h"

namespace bv {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

Result<std::vector<std::string>> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Other backslashes in quotes stay as written: `"a\b"` keeps its backslash.
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    if (c == '#') break;
    if (is_space(c)) {
      if (in_word) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is cleared before the next word.
      word.clear();
      in_word = false;
      continue;
    }
    // Set before the quote is looked at, so `""` counts as a word though it adds no character.
    // Quotes don't end a word either: `a"b c"d` is the one word `ab cd`.
    in_word = true;
    if (c == '"')
      quoted = true;
    else
      word += c;
  }
  if (quoted) return Problem::invalid("unterminated quote");
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::optional<double> parse_number(std::string_view word) {
  double value = 0.0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  // `from_chars` also accepts `inf` and `nan`, which the finite check turns away.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> parse_float(std::string_view word) {
  const std::optional<double> value = parse_number(word);
  // `1e39` is a finite double but beyond the largest float, about 3.4e38, so it is refused before
  // the cast.
  if (!value || std::abs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*value);
}

std::optional<std::int64_t> parse_integer(std::string_view word) {
  Result<std::int64_t> value = parse_whole<std::int64_t>(word, Sign::minus_allowed);
  if (!value) return std::nullopt;
  return *value;
}

std::string quoted_word(std::string_view word) {
  const bool plain = !word.empty() && word.find_first_of(" \t\"\\#") == std::string_view::npos;
  if (plain) return std::string(word);
  std::string out = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace bv
