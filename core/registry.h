#pragma once
// Registry: the component classes a runtime knows by their scene names.
//
// Registration is explicit: each system folder has one function that adds its classes, called by
// the host. A registry belongs to one runtime; tests never share one.
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/class_builder.h"
#include "core/class_info.h"
#include "core/component.h"
#include "core/fixed_name.h"

namespace bv {

class Registry {
 public:
  template <class T>
  const ClassInfo& add();

  const ClassInfo* find(std::string_view name) const;
  const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return m_classes; }

  // Every class-wide value back to its initial value: the start of a run.
  void reset_class_values() const;

  // The name of the field or class-wide value at `address`, searched in the context class first;
  // empty when no declared value is there.
  std::string name_of(const Component* context, const void* address) const;

 private:
  std::vector<std::unique_ptr<ClassInfo>> m_classes;  // stable addresses for components
};

template <class T>
const ClassInfo& Registry::add() {
  if (const ClassInfo* known = find(T::type_name)) return *known;
  auto info = std::make_unique<ClassInfo>();
  info->name = T::type_name;
  info->hooks = hooks_of<T>();
  info->create = [] { return std::make_unique<T>(); };
  info->is_instance = [](const Component& c) { return typeid(c) == typeid(T); };
  ClassBuilder<T> builder(*info);
  T::declare(builder);
  // A class joins a new runtime with its class-wide values at their initial values: one run.
  for (const ClassValueInfo& value : info->class_values) value.reset();
  m_classes.push_back(std::move(info));
  return *m_classes.back();
}

// Adds every class of a TypeList.
template <class... Ts>
void add_all(Registry& registry, TypeList<Ts...> /*list*/) {
  (registry.add<Ts>(), ...);
}

}  // namespace bv
