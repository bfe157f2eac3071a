#pragma once
// Component: the base of every class attached to a scene object.
//
// Contract: the engine creates components with their scene and calls the lifecycle hooks below
// in the frame order of the engine (docs/architecture.md). Hooks are virtuals with empty
// defaults; the engine lists a component for a per-frame hook only when its class overrides it,
// so override them publicly. A component destroyed during a callback gets no further calls, and
// its routines end. Everything here runs on the main loop.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "core/engine.h"
#include "core/ref.h"
#include "core/routine.h"

namespace bv {

class Engine;
class SceneObject;
struct ClassInfo;

enum class Hook : std::uint8_t {
  creation,
  activation,
  deactivation,
  before_first_frame,
  every_frame,
  after_every_frame,
  every_fixed_step,
  // Not a hook: the class's after_every_frame runs only when woken (core/watches.h), never
  // every frame. A class says so with `static constexpr bool runs_when_woken = true;`.
  when_woken,
};

// The hooks a class overrides.
class HookSet {
 public:
  constexpr void add(Hook hook) { m_bits |= bit(hook); }
  constexpr bool has(Hook hook) const { return (m_bits & bit(hook)) != 0; }

 private:
  static constexpr std::uint32_t bit(Hook hook) { return 1u << static_cast<unsigned>(hook); }
  std::uint32_t m_bits = 0;
};

class Component : public Entity {
 public:
  virtual void on_creation() {}
  virtual void on_activation() {}
  virtual void on_deactivation() {}
  virtual void before_first_frame() {}
  virtual void every_frame() {}
  virtual void after_every_frame() {}
  virtual void every_fixed_step() {}

  SceneObject& object() const { return *m_object; }
  Engine& engine() const { return *m_engine; }
  const ClassInfo& class_info() const { return *m_class; }
  std::string_view class_name() const;

  // The first live component of type C on this component's own object, or null
  // (defined in scene_object.h).
  template <class C>
  C* find_component() const;

 protected:
  float delta() const;  // the frame's delta, inline (core/engine.h)
  void log(std::string_view line) const;
  void start_routine(Routine routine);
  void start_routine(std::string_view name, Routine routine);
  void stop_routine(std::string_view name);

 public:
  // Destroys the component (not its object); it reads as empty at once. Touch nothing after.
  void destroy_self();

 private:
  friend class ComponentAccess;  // the engine's side of the component
  friend class Watches;          // orders woken readers by m_serial

  SceneObject* m_object = nullptr;
  Engine* m_engine = nullptr;
  const ClassInfo* m_class = nullptr;
  bool m_awake = false;        // on_creation has run
  bool m_started = false;      // before_first_frame has run (or was due)
  std::uint64_t m_serial = 0;  // its place in awakening order, the order of every pass
};

// Which hooks class C overrides, from the types of its members.
template <class C>
constexpr HookSet hooks_of() {
  using Plain = void (Component::*)();
  HookSet hooks;
  if constexpr (!std::is_same_v<decltype(&C::on_creation), Plain>) hooks.add(Hook::creation);
  if constexpr (!std::is_same_v<decltype(&C::on_activation), Plain>) hooks.add(Hook::activation);
  if constexpr (!std::is_same_v<decltype(&C::on_deactivation), Plain>)
    hooks.add(Hook::deactivation);
  if constexpr (!std::is_same_v<decltype(&C::before_first_frame), Plain>)
    hooks.add(Hook::before_first_frame);
  if constexpr (!std::is_same_v<decltype(&C::every_frame), Plain>) hooks.add(Hook::every_frame);
  if constexpr (!std::is_same_v<decltype(&C::after_every_frame), Plain>)
    hooks.add(Hook::after_every_frame);
  if constexpr (!std::is_same_v<decltype(&C::every_fixed_step), Plain>)
    hooks.add(Hook::every_fixed_step);
  if constexpr (requires { C::runs_when_woken; })
    if (C::runs_when_woken) hooks.add(Hook::when_woken);
  return hooks;
}

// Singleton registration: store the component in its class-wide slot, or, when the slot holds a
// live component already, destroy this one (the component, not its object). Returns whether the
// component registered; when it did not, the caller must touch nothing of itself after.
template <class C>
bool register_singleton(Ref<C>& slot, C& self) {
  if (slot) {
    self.destroy_self();
    return false;
  }
  slot = ref_to(self);
  return true;
}

inline float Component::delta() const {
  return m_engine->delta();
}

}  // namespace bv
