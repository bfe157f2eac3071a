#include "engine/guard.h"

#include "platform/registry.h"
#include "platform/scene_object.h"

namespace bv {

std::string Guard::message(const Component* context, const void* where) const {
  std::string field = m_registry->name_of(context, where);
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
