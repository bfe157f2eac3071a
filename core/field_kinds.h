#pragma once
// The kinds of editor field, in one list: FieldKinds holds the value each kind hands the
// registry. FieldKind, FieldValue, the scene reader's entries and every reader, editor and view
// of fields follow the list, so a new kind is its value type here, its FieldTraits
// specialisation (core/field_traits.h) and its reading from a scene (engine/field_reader.h);
// the compiler names whatever is still missing.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/audio.h"
#include "core/color.h"
#include "core/ref.h"
#include "core/type_list.h"

namespace bv {

class Label;
class SceneObject;

// The argument of a command, as a button or a script passes it.
using CommandArg = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// One action of a button press.
struct ButtonAction {
  Ref<SceneObject> target;
  std::string class_name;          // "playvideo" of "playvideo.Play_video"
  std::string command;             // "Play_video"
  CommandArg arg;                  // monostate: no argument
  std::optional<bool> set_active;  // set: a setActive action instead of a call

  friend bool operator==(const ButtonAction&, const ButtonAction&) = default;
};

using FieldKinds =
    TypeList<bool, std::int64_t, double, std::string, Color, Ref<SceneObject>, Ref<Label>,
             ClipHandle, std::vector<ClipHandle>, std::vector<ButtonAction>>;

// A field's kind: `other` for run-time state of any other type (readable, never set); a listed
// kind is one more than its value's place in FieldKinds, which is its place in FieldValue.
enum class FieldKind : std::uint8_t { other = 0 };
template <class Value>
inline constexpr FieldKind field_kind = static_cast<FieldKind>(index_in<Value, FieldKinds> + 1);

// An editor field's value in the registry's terms: the value of its kind (monostate: none).
template <class... Values>
using ValueOfKinds = std::variant<std::monostate, Values...>;
using FieldValue = spread_into<ValueOfKinds, FieldKinds>;

namespace field_kind_detail {
template <class Visit, class... Values>
decltype(auto) visit(FieldKind kind, Visit& visit, TypeList<Values...> /*kinds*/) {
  using Answer = std::invoke_result_t<Visit&, std::type_identity<void>>;
  using Call = Answer (*)(Visit&);
  static constexpr Call calls[] = {
      [](Visit& v) -> Answer { return v(std::type_identity<void>{}); },
      [](Visit& v) -> Answer { return v(std::type_identity<Values>{}); }...};
  const auto index = static_cast<std::size_t>(kind);
  assert(index < std::size(calls) && "visit_kind: a kind that is not in the list");
  return calls[index](visit);
}
}  // namespace field_kind_detail

// visit(std::type_identity<V>{}) with the value type V of `kind`, or with std::type_identity
// <void> for FieldKind::other; every call answers the same type.
template <class Visit>
decltype(auto) visit_kind(FieldKind kind, Visit&& visit) {
  return field_kind_detail::visit(kind, visit, FieldKinds{});
}

}  // namespace bv
