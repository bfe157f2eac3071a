// The console on a terminal with line editing: see terminal_console.h.
#include "app/terminal_console.h"

#include "app/console_editor.h"
#include "engine/runtime.h"
#include "hosts/host_start.h"
#include "script/scenario_runner.h"
#include "script/scenario_session.h"

namespace bv {
namespace {

// The verbs a console line may start with: the engine's and the session's extensions'.
std::vector<std::string> console_verbs(const ScenarioSession& session) {
  std::vector<std::string> verbs;
  for (const std::string_view verb : session.verbs().taken()) verbs.emplace_back(verb);
  return verbs;
}

// Every object's path in the scene now, parents before children, for the console's Tab.
std::vector<std::string> object_paths(const World& world) {
  std::vector<std::string> paths;
  const auto walk = [&paths](const auto& self, const SceneObject& object,
                             const std::string& prefix) -> void {
    if (object.is_destroyed()) return;
    const std::string path = prefix.empty() ? object.name() : prefix + "/" + object.name();
    paths.push_back(path);
    for (const auto& child : object.children()) self(self, *child, path);
  };
  for (const auto& root : world.roots()) walk(walk, *root, "");
  return paths;
}

}  // namespace

ExitStatus run_terminal_console(ScenarioRunner& runner, ScenarioSession& session) {
  complain(
      "beatvolt console: one scenario line at a time; help lists them; Tab completes, Up "
      "recalls, Ctrl-C stops a line, Ctrl-D ends");
  const World& world = session.runtime().world();
  const std::vector<std::string> verbs = console_verbs(session);
  ConsoleEditor editor("beatvolt> ",
                       [&world, &verbs](std::string_view before, std::string_view word) {
                         return console_candidates(before, word, verbs, object_paths(world));
                       });
  // A Ctrl-C between lines only gives a fresh prompt; another signal (a closed terminal, a
  // TERM) ends the console there.
  return runner.run_console([&editor] { return editor.next_line(); }, "stdin");
}

}  // namespace bv
