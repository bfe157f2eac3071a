/*
 * Decides whether one name is a near miss of another: first by comparing them without case, then
 * by counting edits in a table.
 */
#include "engine/name_hint.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace bv {
namespace {

// The cast matters: std::tolower is undefined for a negative char.
char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits between the two, counting a swap of neighbours as one (optimal string alignment).
std::size_t edits(std::string_view a, std::string_view b) {
  const std::size_t columns = b.size() + 1;
  // at(i, j) is the edits between the first i letters of a and the first j of b.
  std::vector<std::size_t> d((a.size() + 1) * columns);
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
  for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
      // "form" against "from": at(3, 3) becomes at(1, 1) + 1 = 1 instead of two changes.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
      }
    }
  }
  return at(a.size(), b.size());
}

}  // namespace

bool looks_like(std::string_view written, std::string_view known) {
  if (written == known) return false;
  const bool same_ignoring_case =
      std::equal(written.begin(), written.end(), known.begin(), known.end(),
                 [](char x, char y) { return lower(x) == lower(y); });
  // Edits do count case, and a known name of three letters or fewer gets no such allowance.
  return same_ignoring_case || (known.size() > 3 && edits(written, known) <= 1);
}

}  // namespace bv
