/*
 * Validates settings and content without playing anything, and prints what it finds to standard
 * output. Settings problems don't end the check: a default configuration stands in, so one run
 * reports both kinds. The exit status then tells unreadable input, ordinary problems and a good
 * result apart.
 */
#include <string>

#include "app/commands.h"
#include "hosts/app_session.h"
#include "hosts/line_output.h"

namespace bv {
namespace {

// Only a count of 1 drops the s: "1 scene", but "0 scenes".
std::string counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

ExitStatus run_check(const HostOptions& options) {
  LineOutput out = LineOutput::borrow(stdout);
  const std::vector<Problem> none;
  const Result<HostConfig> config = resolve_host_config(options);
  const std::vector<Problem>& config_problems = config ? none : config.problems();
  for (const Problem& problem : config_problems) out.write(to_text(problem));

  // The registry a real run would have: the engine's classes and the system's.
  AppSession session(config ? *config : HostConfig{default_settings(), {}},
                     options.fixed_delta_seconds, {}, {});
  // A check plays nothing: the clips' headers hold everything it checks.
  const Result<Content>& content = session.load_content(options.content, ClipReading::header);
  const std::vector<Problem>& content_problems = content ? none : content.problems();
  for (const Problem& problem : content_problems) out.write(to_text(problem));

  const std::size_t problems = config_problems.size() + content_problems.size();
  // Unreadable input outranks ordinary problems and returns before the count line is written.
  if (any_unreadable(config_problems) || any_unreadable(content_problems))
    return ExitStatus::invalid;
  if (problems > 0) {
    out.write(std::to_string(problems) + (problems == 1 ? " problem" : " problems"));
    return ExitStatus::failed;
  }
  // Reached only with no problems at all, so content holds a value and may be dereferenced.
  std::size_t objects = 0;
  for (const SceneDocument& scene : content->scenes) objects += scene.objects.size();
  out.write("ok: " + counted(content->scenes.size(), "scene") + ", " + counted(objects, "object") +
            ", " + counted(content->clip_count, "clip"));
  return ExitStatus::held;
}

}  // namespace bv
