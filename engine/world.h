#pragma once
// World: the scene tree of one runtime, and the lifecycle moments that follow from it.
//
// Order: creation runs on_creation then (if active in the hierarchy) on_activation, per component
// in creation order. Activation changes run on_activation / on_deactivation at once, for each
// component whose object really changed state, parents before children. Destroying runs no
// on_deactivation; destroyed entities read as empty at once and their memory is freed by
// flush(), between frames, after the hook lists and routines have let go of them. Main loop
// only; debug builds check it, and that flush() runs in no pass of hooks or routines.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/registry.h"
#include "core/scene_object.h"
#include "core/thread_check.h"
#include "core/watches.h"
#include "engine/guard.h"
#include "engine/hook_list.h"
#include "engine/routine_scheduler.h"

namespace bv {

struct HookLists {
  HookList unstarted;  // every awake component that has not had its first frame
  HookList every_frame;
  HookList after_every_frame;
  HookList every_fixed_step;
  HookList woken_readers;  // every awake component whose after_every_frame runs when woken
  Watches watches;
  // Set when a component may have become ready to start (awakened, or its object activated);
  // while it is clear, nothing in `unstarted` can start and the start phase has nothing to do.
  bool start_due = false;
  // Grows whenever a component may have started, been destroyed, or had its object's hierarchy
  // state change: what decides whether a listed component runs (HookList::for_each_running).
  std::uint64_t runnable_epoch = 0;

  void settle();
  bool in_pass() const;
};

class World final : public SceneTree {
 public:
  World(Engine& engine, Registry& registry, Guard& guard, HookLists& hooks,
        RoutineScheduler& routines);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  const std::vector<std::unique_ptr<SceneObject>>& roots() const override { return m_roots; }

  // Building: objects and components are made silently, then awakened in creation order.
  SceneObject& create_object(std::string name, SceneObject* parent, bool active = true);
  Component& create_component(SceneObject& object, const ClassInfo& info);
  void awaken(const std::vector<Component*>& components);

  // The typed short form for code and tests: create, then awaken at once.
  template <class C>
  C& add_component(SceneObject& object);

  void destroy(Component& component);
  void destroy(SceneObject& object);
  void destroy_all();
  Ref<SceneObject> clone(SceneObject& original, SceneObject& parent);

  // Frees what was destroyed. Call between frames only.
  void flush();
  bool has_destroyed() const { return m_destroyed_pending; }

  SceneObject* find(std::string_view path) const;

  void active_self_changed(SceneObject& object) override;

  std::size_t component_count() const { return m_component_count; }

  // Grows with every object or component made or destroyed (and every note_change()), so what
  // found something by name can tell when to look again.
  const std::uint64_t& generation() const { return m_generation; }
  void note_change() { ++m_generation; }
  const Registry& registry() const { return *m_registry; }

 private:
  void mark_destroyed(SceneObject& object);
  void set_hierarchy_state(SceneObject& object, bool active, std::vector<SceneObject*>& changed);
  void copy_subtree(const SceneObject& original, SceneObject& copy, std::vector<Component*>& made,
                    std::vector<std::pair<const SceneObject*, SceneObject*>>& mapping);
  void flush_object(SceneObject& object);
  static std::size_t subtree_component_count(const SceneObject& object);

  Engine* m_engine;
  Registry* m_registry;
  Guard* m_guard;
  HookLists* m_hooks;
  RoutineScheduler* m_routines;
  std::vector<std::unique_ptr<SceneObject>> m_roots;
  std::size_t m_component_count = 0;
  std::uint64_t m_generation = 0;
  std::uint64_t m_next_serial = 1;
  bool m_destroyed_pending = false;
  std::vector<SceneObject*> m_changed_scratch;
  [[no_unique_address]] ThreadCheck m_thread;
};

template <class C>
C& World::add_component(SceneObject& object) {
  const ClassInfo* info = m_registry->find(C::type_name);
  if (info == nullptr) info = &m_registry->add<C>();
  Component& component = create_component(object, *info);
  awaken({&component});
  return static_cast<C&>(component);
}

}  // namespace bv
