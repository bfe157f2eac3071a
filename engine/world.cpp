/*
 * Builds, wakes, switches, clones and frees the objects and components of a scene tree. Parents
 * own their children and objects own their components, while the hook lists, shared through
 * m_hooks, hold pointers to awake components. A component is created silently, then awaken gives
 * it a serial, lists it under its hooks and runs its first callbacks. Destroying only marks, so
 * pointers held by a running callback or loop stay valid until flush, called between frames, frees
 * the memory. Callbacks run through m_guard and may change the tree, so the loops read its state
 * again after them.
 */
#include "engine/world.h"

#include <algorithm>
#include <cassert>

#include "engine/component_access.h"
#include "engine/object_path.h"
#include "engine/scene_object_access.h"

namespace bv {

void HookLists::settle() {
  unstarted.settle();
  every_frame.settle();
  after_every_frame.settle();
  every_fixed_step.settle();
  woken_readers.settle();
  watches.settle();
}

bool HookLists::in_pass() const {
  return unstarted.in_pass() || every_frame.in_pass() || after_every_frame.in_pass() ||
         every_fixed_step.in_pass() || woken_readers.in_pass();
}

World::World(Engine& engine, Registry& registry, Guard& guard, HookLists& hooks,
             RoutineScheduler& routines)
    : m_engine(&engine),
      m_registry(&registry),
      m_guard(&guard),
      m_hooks(&hooks),
      m_routines(&routines) {
  m_hooks->watches.set_generation(m_generation);
}

// Destroying only marks, so the flush is what frees the tree. It uses the hook lists and the
// routine scheduler, so both must outlive the World.
World::~World() {
  destroy_all();
  flush();
}

SceneObject& World::create_object(std::string name, SceneObject* parent, bool active) {
  assert(m_thread.on_owner_thread() && "World: main loop only");
  ++m_generation;
  auto object = std::make_unique<SceneObject>(*this, std::move(name), parent, active);
  // Taken before the move below empties `object`. The object lives on the heap, so the reference
  // holds when the owning list grows.
  SceneObject& made = *object;
  (parent != nullptr ? SceneObjectAccess::children(*parent) : m_roots).push_back(std::move(object));
  return made;
}

Component& World::create_component(SceneObject& object, const ClassInfo& info) {
  assert(m_thread.on_owner_thread() && "World: main loop only");
  ++m_generation;
  std::unique_ptr<Component> component = info.create();
  ComponentAccess::bind(*component, object, *m_engine, info);
  Component& made = *component;
  SceneObjectAccess::components(object).push_back(std::move(component));
  ++m_component_count;
  return made;
}

void World::awaken(const std::vector<Component*>& components) {
  assert(m_thread.on_owner_thread() && "World: main loop only");
  for (Component* component : components) {
    // Skipping awake components makes a second awaken harmless: no double listing and no second
    // on_creation.
    if (component->is_destroyed() || ComponentAccess::awake(*component)) continue;
    ComponentAccess::set_awake(*component);
    ComponentAccess::set_serial(*component, m_next_serial++);
    const HookSet hooks = component->class_info().hooks;
    // Listed whatever its hooks are, and before on_creation runs.
    m_hooks->unstarted.add(*component);
    m_hooks->start_due = true;
    if (hooks.has(Hook::every_frame)) m_hooks->every_frame.add(*component);
    if (hooks.has(Hook::after_every_frame)) {
      (hooks.has(Hook::when_woken) ? m_hooks->woken_readers : m_hooks->after_every_frame)
          .add(*component);
    }
    if (hooks.has(Hook::every_fixed_step)) m_hooks->every_fixed_step.add(*component);
    if (hooks.has(Hook::creation)) m_guard->run(component, [&] { component->on_creation(); });
    // A component destroyed in its creation (the singleton rule) gets no further calls.
    if (component->is_destroyed()) continue;
    // Read after on_creation, so a component whose creation switched its object off gets no
    // on_activation here.
    if (hooks.has(Hook::activation) && component->object().active_in_hierarchy()) {
      m_guard->run(component, [&] { component->on_activation(); });
    }
  }
}

void World::destroy(Component& component) {
  assert(m_thread.on_owner_thread() && "World: main loop only");
  if (component.is_destroyed()) return;
  ++m_generation;
  ++m_hooks->runnable_epoch;
  ComponentAccess::end_life(component);
  m_destroyed_pending = true;
}

void World::destroy(SceneObject& object) {
  assert(m_thread.on_owner_thread() && "World: main loop only");
  if (object.is_destroyed()) return;
  ++m_generation;
  ++m_hooks->runnable_epoch;
  mark_destroyed(object);
  m_destroyed_pending = true;
}

// Marks depth first, the object itself last. A child already destroyed is skipped because its
// whole subtree was marked with it.
void World::mark_destroyed(SceneObject& object) {
  for (const auto& component : object.components()) {
    if (!component->is_destroyed()) ComponentAccess::end_life(*component);
  }
  for (const auto& child : object.children()) {
    if (!child->is_destroyed()) mark_destroyed(*child);
  }
  SceneObjectAccess::end_life(object);
}

void World::destroy_all() {
  // destroy only marks, so m_roots is not resized under this loop.
  for (const auto& root : m_roots) destroy(*root);
}

void World::flush() {
  assert(m_thread.on_owner_thread() && "World: main loop only");
  assert(!m_hooks->in_pass() && !m_routines->in_pass() && "World::flush: between frames only");
  if (!m_destroyed_pending) return;
  m_destroyed_pending = false;
  // Let go of pointers first, then free.
  m_hooks->settle();
  m_routines->purge_destroyed();
  // A destroyed root goes with its whole subtree, so its components are counted while they can
  // still be reached: a root with 2 and a child with 3 take 5 off the total.
  std::erase_if(m_roots, [this](const auto& root) {
    if (!root->is_destroyed()) return false;
    m_component_count -= subtree_component_count(*root);
    return true;
  });
  // Live roots may still hold destroyed components or children deeper down.
  for (const auto& root : m_roots) flush_object(*root);
}

std::size_t World::subtree_component_count(const SceneObject& object) {
  std::size_t count = object.components().size();
  for (const auto& child : object.children()) count += subtree_component_count(*child);
  return count;
}

// Components marked destroyed stay in the total until here: with 5 listed and 2 destroyed,
// `before` is 5, 3 remain and 2 are taken off.
void World::flush_object(SceneObject& object) {
  auto& components = SceneObjectAccess::components(object);
  const std::size_t before = components.size();
  std::erase_if(components, [](const auto& c) { return c->is_destroyed(); });
  m_component_count -= before - components.size();
  std::erase_if(SceneObjectAccess::children(object), [this](const auto& child) {
    if (!child->is_destroyed()) return false;
    m_component_count -= subtree_component_count(*child);
    return true;
  });
  for (const auto& child : object.children()) flush_object(*child);
}

void World::active_self_changed(SceneObject& object) {
  assert(m_thread.on_owner_thread() && "World: main loop only");
  m_hooks->watches.signal(&object);  // its own flag changed, whatever the hierarchy's state
  const bool parent_active = object.parent() == nullptr || object.parent()->active_in_hierarchy();
  const bool now = object.active_self() && parent_active;
  // Switching an object on under an inactive parent changes its own flag only: `now` is false, as
  // the hierarchy state already was, so no callback runs.
  if (now == object.active_in_hierarchy()) return;
  // Settle the whole subtree's state first, so every callback sees a consistent tree.
  std::vector<SceneObject*> changed;
  // Borrows the member's buffer to save an allocation. A callback that switches another object
  // enters this function again and finds the member empty, so it cannot overwrite the list being
  // walked here.
  changed.swap(m_changed_scratch);
  changed.clear();
  set_hierarchy_state(object, now, changed);
  for (SceneObject* node : changed) {
    // Index loop: a callback may add components to the object.
    for (std::size_t i = 0; i < node->components().size(); ++i) {
      Component* component = node->components()[i].get();
      if (component->is_destroyed() || !ComponentAccess::awake(*component)) continue;
      // Leaves only this object's components; the other changed objects are still visited, each
      // with its own check.
      if (node->active_in_hierarchy() != now) break;  // a callback flipped it back
      const HookSet hooks = component->class_info().hooks;
      // Back in the hierarchy, a reader shows what changed while it was out.
      if (now && hooks.has(Hook::when_woken)) m_hooks->watches.wake(*component);
      if (now && hooks.has(Hook::activation)) {
        m_guard->run(component, [&] { component->on_activation(); });
      } else if (!now && hooks.has(Hook::deactivation)) {
        m_guard->run(component, [&] { component->on_deactivation(); });
      }
    }
  }
  changed.clear();
  // Gives the buffer back, unless a nested call has already left one at least as large.
  if (m_changed_scratch.capacity() < changed.capacity()) m_changed_scratch.swap(changed);
}

void World::set_hierarchy_state(SceneObject& object, bool active,
                                std::vector<SceneObject*>& changed) {
  if (object.is_destroyed() || object.active_in_hierarchy() == active) return;
  SceneObjectAccess::set_active_in_hierarchy(object, active);
  ++m_hooks->runnable_epoch;
  if (active) m_hooks->start_due = true;
  // Added before its children, which gives callbacks their parents-first order.
  changed.push_back(&object);
  for (const auto& child : object.children()) {
    // A child whose own flag is off is inactive whatever its parent does, so its whole branch
    // keeps its state.
    if (child->active_self()) set_hierarchy_state(*child, active, changed);
  }
}

Ref<SceneObject> World::clone(SceneObject& original, SceneObject& parent) {
  assert(m_thread.on_owner_thread() && "World: main loop only");
  if (original.is_destroyed() || parent.is_destroyed()) return {};
  // Only the top object is renamed, "Card" to "Card(Clone)"; those below keep their names, so
  // paths inside the clone still match.
  SceneObject& copy = create_object(original.name() + "(Clone)", &parent, original.active_self());
  std::vector<Component*> made;
  std::vector<std::pair<const SceneObject*, SceneObject*>> mapping;
  copy_subtree(original, copy, made, mapping);
  // References into the original subtree point at the clone's counterparts.
  const RemapFn remap = [&mapping](const Ref<SceneObject>& ref) -> Ref<SceneObject> {
    const SceneObject* target = ref.get();
    for (const auto& [from, to] : mapping) {
      if (from == target) return ref_to(*to);
    }
    // A reference to something outside the subtree, or to nothing, is kept as it is.
    return ref;
  };
  // copy_subtree fills `made` in the order `mapping` lists the objects, leaving out destroyed
  // components. This loop must skip the same ones, or every later copy would go to the wrong
  // component. Objects with 2 and 1 live components use made[0], made[1] and made[2].
  std::size_t index = 0;
  for (const auto& [from, to] : mapping) {
    for (const auto& source : from->components()) {
      if (source->is_destroyed()) continue;
      Component& target = *made[index++];
      for (const FieldInfo& field : source->class_info().fields) {
        if (field.access == Access::editor && field.copy) field.copy(*source, target, remap);
      }
    }
  }
  // Woken only after all fields are copied, so on_creation sees the final values and remapped
  // references.
  awaken(made);
  return ref_to(copy);
}

void World::copy_subtree(const SceneObject& original, SceneObject& copy,
                         std::vector<Component*>& made,
                         std::vector<std::pair<const SceneObject*, SceneObject*>>& mapping) {
  copy.transform() = original.transform();
  if (const RectLayout* rect = original.rect_layout()) copy.set_rect_layout(rect->size());
  mapping.emplace_back(&original, &copy);
  for (const auto& component : original.components()) {
    if (!component->is_destroyed())
      made.push_back(&create_component(copy, component->class_info()));
  }
  for (const auto& child : original.children()) {
    if (child->is_destroyed()) continue;
    SceneObject& child_copy = create_object(child->name(), &copy, child->active_self());
    copy_subtree(*child, child_copy, made, mapping);
  }
}

// Walks one level per path step, starting at the roots; an empty path gives null.
SceneObject* World::find(std::string_view path) const {
  assert(m_thread.on_owner_thread() && "World: main loop only");
  const std::vector<std::unique_ptr<SceneObject>>* level = &m_roots;
  SceneObject* found = nullptr;
  while (!path.empty()) {
    const std::optional<PathStep> step = take_path_step(path);
    if (!step) return nullptr;
    const std::size_t wanted = step->index;
    found = nullptr;
    std::size_t seen = 0;
    for (const auto& candidate : *level) {
      if (candidate->is_destroyed() || candidate->name() != step->name) continue;
      // The index counts live siblings of the same name from 0: for index 1 the first match only
      // raises `seen` to 1, and the second is taken.
      if (seen++ == wanted) {
        found = candidate.get();
        break;
      }
    }
    if (found == nullptr) return nullptr;
    level = &found->children();
  }
  return found;
}

}  // namespace bv
