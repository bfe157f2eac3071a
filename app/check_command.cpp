#include <string>

#include "app/commands.h"
#include "hosts/app_session.h"
#include "hosts/line_output.h"

namespace bv {
namespace {

std::string counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

int run_check(const HostOptions& options) {
  LineOutput out = LineOutput::borrow(stdout);
  const HostConfigLoad config = resolve_host_config(options);
  for (const Problem& problem : config.problems) out.write(to_text(problem));

  // The registry a real run would have: the engine's classes and the system's.
  AppSession session(config.config, options.fixed_delta_seconds, {}, {});
  const ContentLoad& content = session.load_content(options.content);
  for (const Problem& problem : content.problems) out.write(to_text(problem));

  const std::size_t problems = config.problems.size() + content.problems.size();
  if (config.unreadable || content.unreadable) return 2;
  if (problems > 0) {
    out.write(std::to_string(problems) + (problems == 1 ? " problem" : " problems"));
    return 1;
  }
  std::size_t objects = 0;
  for (const SceneDocument& scene : content.content.scenes) objects += scene.objects.size();
  out.write("ok: " + counted(content.content.scenes.size(), "scene") + ", " +
            counted(objects, "object") + ", " + counted(content.content.clip_count, "clip"));
  return 0;
}

}  // namespace bv
