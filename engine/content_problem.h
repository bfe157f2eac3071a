#pragma once
// A mistake found in a content folder: the file, the place in it and what is wrong. Loaders
// collect every one they find instead of stopping at the first, so `check` can list them all.
#include <string>
#include <vector>

namespace bv {

struct ContentProblem {
  std::string file;   // as the user named it: the content folder joined with the relative path
  std::string where;  // a JSON pointer ("/objects/0/children/2/components/1/panCount"), or
                      // "line L, column C" for malformed JSON; empty for the file as a whole
  std::string what;
  friend bool operator==(const ContentProblem&, const ContentProblem&) = default;
};

// "FILE: WHERE: WHAT" (or "FILE: WHAT" when there is no place).
std::string to_text(const ContentProblem& problem);

// The problems of one file, as a reader finds them.
struct ProblemList {
  std::string file;
  std::vector<ContentProblem> items;

  void add(std::string where, std::string what) {
    items.push_back({file, std::move(where), std::move(what)});
  }
  bool empty() const { return items.empty(); }
};

}  // namespace bv
