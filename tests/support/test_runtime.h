#pragma once
// A runtime for unit tests: log and standard output captured as lines, small scenes built in
// code, frames stepped with a chosen delta.
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace bv::test {

class TestRuntime {
 public:
  TestRuntime();
  explicit TestRuntime(RuntimeOptions options);

  Runtime& runtime() { return *m_runtime; }
  World& world() { return m_runtime->world(); }
  Registry& registry() { return m_runtime->registry(); }

  SceneObject& object(std::string name, SceneObject* parent = nullptr, bool active = true) {
    return world().create_object(std::move(name), parent, active);
  }
  template <class C>
  C& add(SceneObject& object) {
    return world().add_component<C>(object);
  }

  void frames(int count, float delta_seconds);
  void frame(float delta_seconds) { frames(1, delta_seconds); }

  std::vector<std::string> log;
  std::vector<std::string> out;

 private:
  std::unique_ptr<Runtime> m_runtime;
};

}  // namespace bv::test
