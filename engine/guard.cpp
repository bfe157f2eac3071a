/*
 * Builds the log line for a use of an unset reference. The component named is the owner the
 * exception carries, else the running one if the address lies in its declared fields, else a live
 * component found in the scene tree.
 */
#include "engine/guard.h"

#include "core/class_info.h"
#include "core/registry.h"
#include "core/scene_object.h"

namespace bv {

namespace {

// Fields without a holds test are skipped; an empty result means that no declared field covers the
// address.
std::string field_of(const Component& component, const void* where) {
  for (const FieldInfo& field : component.class_info().fields) {
    if (field.holds && field.holds(component, where)) return field.name;
  }
  return {};
}

// The component with a declared field at `where`, searched through the whole tree: only ever on
// the way to an error line.
const Component* holder_in(const std::vector<std::unique_ptr<SceneObject>>& objects,
                           const void* where) {
  for (const auto& object : objects) {
    for (const auto& component : object->components()) {
      if (!component->is_destroyed() && !field_of(*component, where).empty())
        return component.get();
    }
    // Depth first: an object's children are searched before its next sibling.
    if (const Component* found = holder_in(object->children(), where)) return found;
  }
  return nullptr;
}

}  // namespace

std::string Guard::message(const Component* context, const UnsetReference& unset) const {
  const void* where = unset.where;
  if (unset.owner != nullptr) {
    context = unset.owner;
  } else if ((context == nullptr || field_of(*context, where).empty()) && m_roots != nullptr) {
    // If the search finds nothing, context stays as passed, so the line still names the running
    // component, if there is one.
    if (const Component* holder = holder_in(*m_roots, where)) context = holder;
  }
  std::string field = unset.field != nullptr ? unset.field : m_registry->name_of(context, where);
  std::string line = "Error: ";
  if (context != nullptr) {
    line += context->class_name();
    line += " on ";
    if (!m_scene_name.empty()) {
      line += m_scene_name;
      line += '/';
    }
    line += context->object().path();
    line += ": ";
  }
  if (field.empty()) {
    line += "a reference is not set";
  } else {
    line += "'" + field + "' is not set";
  }
  return line;
}

}  // namespace bv
