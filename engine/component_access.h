#pragma once
// The engine's side of a component: binding it to its object and runtime, and its lifecycle
// flags. System code never sees these.
#include <cstdint>

#include "core/component.h"

namespace bv {

class ComponentAccess {
 public:
  static void bind(Component& c, SceneObject& object, Engine& engine, const ClassInfo& info) {
    c.m_object = &object;
    c.m_engine = &engine;
    c.m_class = &info;
  }
  static bool awake(const Component& c) { return c.m_awake; }
  static void set_awake(Component& c) { c.m_awake = true; }
  static bool started(const Component& c) { return c.m_started; }
  static void set_started(Component& c) { c.m_started = true; }
  static std::uint64_t serial(const Component& c) { return c.m_serial; }
  static void set_serial(Component& c, std::uint64_t serial) { c.m_serial = serial; }
  static void end_life(Component& c) { c.drop_lifeline(); }
};

}  // namespace bv
