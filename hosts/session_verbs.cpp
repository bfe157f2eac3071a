/*
 * Builds a session's verb table from its extensions and a list of verbs and query prefixes that
 * may have none, each with the words that explain its absence. A window line is answered with how
 * to run it, the others as not available in the build.
 */
#include "hosts/session_verbs.h"

#include "hosts/scenario_controls.h"
#include "hosts/screen_lines.h"

namespace bv {

VerbTable session_verbs(std::vector<ScenarioExtension*> extensions) {
  // Captures nothing and builds its text from the verb it is given, so it can be kept after this
  // function returns.
  const auto not_in_build = [](std::string_view verb) {
    return "\"" + std::string(verb) + "\" lines are not available in this build";
  };
  const auto query_not_in_build = [](std::string_view query) {
    return "the query \"" + std::string(query) + "\" is not available in this build";
  };
  const auto window_only = [](std::string_view verb) {
    return "\"" + std::string(verb) +
           "\" is a window-only line: it runs under beatvolt run --script";
  };
  const auto query_window_only = [](std::string_view query) {
    return "the query \"" + std::string(query) +
           "\" is window-only: it reads under beatvolt run --script";
  };
  std::vector<AbsentVerbs> absent{
      {ads_verbs(), not_in_build, ads_query_prefixes(), query_not_in_build},
      {share_verbs(), not_in_build, share_query_prefixes(), query_not_in_build},
      {screenshot_verbs(), not_in_build},
      {window_verbs(), window_only, window_query_prefixes(), query_window_only}};
  return VerbTable(std::move(extensions), std::move(absent));
}

}  // namespace bv
