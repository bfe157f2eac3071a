/*
 * Joins a problem's file, place and text into one line.
 */
#include "engine/content_problem.h"

namespace bv {

std::string to_text(const ContentProblem& problem) {
  std::string out = problem.file;
  if (!problem.where.empty()) out += ": " + problem.where;
  return out + ": " + problem.what;
}

}  // namespace bv
