/*
 * Sorts a play into suite or single script; a path that can't be examined counts as no folder,
 * without throwing.
 */
#include "testing/suite_options.h"

namespace bv {

bool PlayOptions::is_suite() const {
  std::error_code ignored;
  return scripts.size() > 1 || jobs != 1 || junit_file || filter || shard ||
         (scripts.size() == 1 && std::filesystem::is_directory(scripts.front(), ignored));
}

}  // namespace bv
