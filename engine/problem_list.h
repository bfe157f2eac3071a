#pragma once
// ProblemList: the problems of one file, collected as a reader finds them instead of stopping at
// the first, so `check` can list them all.
#include <string>
#include <utility>
#include <vector>

#include "core/result.h"

namespace bv {

struct ProblemList {
  std::string file;  // as the user named it: the content folder joined with the relative path
  std::vector<Problem> items;

  void add(std::string where, std::string what) {
    items.push_back({file, std::move(where), std::move(what)});
  }
  void add(std::vector<Problem> problems) {
    for (Problem& problem : problems) items.push_back(std::move(problem));
  }
  bool empty() const { return items.empty(); }
};

}  // namespace bv
