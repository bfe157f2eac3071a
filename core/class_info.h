#pragma once
// What a component class declares about itself: its scene name, editor fields, run-time fields,
// commands and class-wide values. Built once per runtime by ClassBuilder from the class's own
// declare(); read by the scene loader, the cloner, the query runner, the inspector and the
// missing-reference guard. Type-erased so that tools need not know the class.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/audio.h"
#include "core/color.h"
#include "core/component.h"
#include "core/field_kinds.h"
#include "core/ref.h"

namespace bv {

class Component;
class Label;
class SceneObject;

// Maps an object of the original subtree to its clone (or back the same when outside it).
using RemapFn = std::function<Ref<SceneObject>(const Ref<SceneObject>&)>;

enum class Access : std::uint8_t { editor, run_time };

// The bytes of a plain value (a flag, a number, a colour, a vector), zero beyond its size: equal
// bytes read as the same value and text, so a reader that only asks whether a value moved
// compares these instead of building its text.
using PlainBits = std::array<unsigned char, 16>;

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::other;
  Access access = Access::editor;
  std::optional<double> min;
  std::optional<double> max;
  std::string heading;
  std::vector<std::string> choices;
  bool integral_limits = false;  // the C++ type is an integer of that range
  std::string_view form;         // what a scene writes for it, for problems: "an integer"
  bool may_be_unset = false;     // a scene may leave it null (references, clips)
  bool stands_alone = false;     // needs no other object or file (edited in place)

  std::function<void(Component&, const FieldValue&)> assign;  // editor fields
  std::function<FieldValue(const Component&)> read;           // editor fields
  std::function<std::string(const Component&)> text;          // the query form
  std::function<PlainBits(const Component&)> bits;            // plain values only, else empty
  std::function<bool(const Component&, const void*)> holds;   // is this address in the field?
  std::function<void(const Component&, Component&, const RemapFn&)> copy;  // editor fields
};

enum class ArgKind : std::uint8_t { none, boolean, integer, real, text };

// "a boolean", "an integer", ...: what an argument of that kind is, in messages about scenes and
// scripts alike.
std::string_view arg_form(ArgKind kind);

struct CommandInfo {
  std::string name;
  ArgKind arg = ArgKind::none;
  std::function<void(Component&, const CommandArg&)> invoke;
};

struct ClassValueInfo {
  std::string name;
  std::function<std::string()> text;
  std::function<void()> reset;
  const void* address = nullptr;
};

struct ClassInfo {
  std::string name;
  HookSet hooks;
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component&)> is_instance;  // exactly this class
  std::vector<FieldInfo> fields;
  std::vector<CommandInfo> commands;
  std::vector<ClassValueInfo> class_values;
  std::string companion;  // class name of the required companion, or empty

  const FieldInfo* find_field(std::string_view field_name) const;
  const CommandInfo* find_command(std::string_view command_name) const;
  const ClassValueInfo* find_class_value(std::string_view value_name) const;
};

// "Class.member" (a field or a command of a class, as scenes, scripts and queries name them),
// split at its first dot; nothing unless both sides have a name.
struct ClassMember {
  std::string_view class_name;
  std::string_view member;
};
std::optional<ClassMember> split_class_member(std::string_view text);

// The query text of values, shared by fields and class-wide values.
std::string query_text(bool value);
std::string query_text(std::int64_t value);
std::string query_text(float value);   // shortest text that reads back to the same float
std::string query_text(double value);  // shortest text that reads back to the same double
std::string query_text(const SceneObject* object);   // its path, or "none"
std::string query_text(const Component* component);  // its object's path, or "none"
std::string query_text(const Color& color);

}  // namespace bv
