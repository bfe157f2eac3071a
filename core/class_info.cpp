/*
 * Finds a class's declared entries by name and turns values into query text. The lookups scan the
 * vectors that ClassBuilder fills, in declaration order, so the first of two equal names wins and
 * an unknown name gives null. The text side is a set of overloads picked by the value's type, with
 * both floating-point ones sharing one template.
 */
#include "core/class_info.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/component.h"
#include "core/scene_object.h"

namespace bv {

// The pointer aims into the fields vector, so adding a field afterwards may leave it dangling.
const FieldInfo* ClassInfo::find_field(std::string_view field_name) const {
  for (const FieldInfo& field : fields) {
    if (field.name == field_name) return &field;
  }
  return nullptr;
}

const CommandInfo* ClassInfo::find_command(std::string_view command_name) const {
  for (const CommandInfo& command : commands) {
    if (command.name == command_name) return &command;
  }
  return nullptr;
}

const ClassValueInfo* ClassInfo::find_class_value(std::string_view value_name) const {
  for (const ClassValueInfo& value : class_values) {
    if (value.name == value_name) return &value;
  }
  return nullptr;
}

namespace {

template <class F>
std::string shortest(F value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of room.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string_view arg_form(ArgKind kind) {
  switch (kind) {
    case ArgKind::boolean:
      return "a boolean";
    case ArgKind::integer:
      return "an integer";
    case ArgKind::real:
      return "a number";
    case ArgKind::text:
      return "a string";
    case ArgKind::none:
      break;
  }
  return "nothing";
}

std::optional<ClassMember> split_class_member(std::string_view text) {
  const std::size_t dot = text.find('.');
  // "Label.text" splits in two, while ".text" and "Label." give nothing; "A.b.c" gives "A" and
  // "b.c". Both views point into the caller's text, which must outlive them.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) return std::nullopt;
  return ClassMember{text.substr(0, dot), text.substr(dot + 1)};
}

std::string query_text(bool value) {
  return value ? "true" : "false";
}
std::string query_text(std::int64_t value) {
  return std::to_string(value);
}
// Not widened to double first: 0.1f would then read "0.10000000149011612" instead of "0.1".
std::string query_text(float value) {
  return shortest(value);
}
std::string query_text(double value) {
  return shortest(value);
}

std::string query_text(const SceneObject* object) {
  return object != nullptr && !object->is_destroyed() ? object->path() : std::string("none");
}

std::string query_text(const Component* component) {
  return component != nullptr && !component->is_destroyed() ? component->object().path()
                                                            : std::string("none");
}

std::string query_text(const Color& color) {
  char buffer[16];
  // Opaque colours drop the alpha: 12, 12, 1c, ff in hex reads "#12121c", but with alpha 80
  // "#12121c80".
  if (color.a == 0xff) {
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color.r, color.g, color.b);
  } else {
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", color.r, color.g, color.b, color.a);
  }
  return buffer;
}

}  // namespace bv
