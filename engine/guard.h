#pragma once
// Guard: the one error boundary for scene mistakes at run time.
//
// Every hook, command, routine step and main-loop task runs inside run(). Using an empty Ref
// throws UnsetReference; the guard writes one log line naming the class, the object's path and
// the field, e.g. "Error: c5 on Main/Songs/Song5/Timer: 'timerText' is not set", and the rest of
// that one callback is skipped. Nothing else is caught: other exceptions are engine bugs.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ref.h"

namespace bv {

class Component;
class Registry;
class SceneObject;

class Guard {
 public:
  using LogFn = std::function<void(std::string_view)>;
  Guard(const Registry& registry, LogFn log) : m_registry(&registry), m_log(std::move(log)) {}

  void set_scene_name(std::string name) { m_scene_name = std::move(name); }

  template <class Fn>
  void run(const Component* context, Fn&& fn) {
    try {
      fn();
    } catch (const UnsetReference& unset) {
      m_log(message(context, unset));
    }
  }

  // The scene tree, where the owner of a field used from another component's code is looked for.
  void set_tree(const std::vector<std::unique_ptr<SceneObject>>& roots) { m_roots = &roots; }

  std::string message(const Component* context, const UnsetReference& unset) const;

 private:
  const Registry* m_registry;
  const std::vector<std::unique_ptr<SceneObject>>* m_roots = nullptr;
  LogFn m_log;
  std::string m_scene_name;
};

}  // namespace bv
