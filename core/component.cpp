/*
 * Hands a component's requests to its engine, naming the component as routine owner or destruction
 * target; m_engine and m_class are dereferenced unchecked, so both must be set first.
 */
#include "core/component.h"

#include "core/class_info.h"
#include "core/engine.h"

namespace bv {

std::string_view Component::class_name() const {
  return m_class->name;
}

void Component::log(std::string_view line) const {
  m_engine->log(line);
}

// An unnamed routine reaches the engine with an empty name.
void Component::start_routine(Routine routine) {
  m_engine->start_routine(*this, std::move(routine), {});
}

void Component::start_routine(std::string_view name, Routine routine) {
  m_engine->start_routine(*this, std::move(routine), name);
}

void Component::stop_routine(std::string_view name) {
  m_engine->stop_routines(*this, name);
}

void Component::destroy_self() {
  m_engine->destroy(*this);
}

}  // namespace bv
