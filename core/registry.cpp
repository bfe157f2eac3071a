/*
 * Answers lookups by scanning the classes in the order they were added.
 */
#include "core/registry.h"

namespace bv {

const ClassInfo* Registry::find(std::string_view name) const {
  for (const auto& info : m_classes) {
    if (info->name == name) return info.get();
  }
  return nullptr;
}

void Registry::reset_class_values() const {
  for (const auto& info : m_classes) {
    for (const ClassValueInfo& value : info->class_values) value.reset();
  }
}

// A field of the context gives its bare name, while a class-wide value gives Class.value. Fields
// without a holds test are passed over.
std::string Registry::name_of(const Component* context, const void* address) const {
  if (context != nullptr) {
    for (const FieldInfo& field : context->class_info().fields) {
      if (field.holds && field.holds(*context, address)) return field.name;
    }
  }
  for (const auto& info : m_classes) {
    for (const ClassValueInfo& value : info->class_values) {
      if (value.address == address) return info->name + "." + value.name;
    }
  }
  return {};
}

}  // namespace bv
