#pragma once
// FieldTraits<M>: what a field of C++ type M means, one specialisation per kind of the list in
// core/field_kinds.h (members of other arithmetic types share the kind of their family). Each
// names the kind the scene reader checks a value against, the words for it in problems (`form`),
// whether a scene may leave it null, its value in the registry's terms (FieldValue) both ways,
// how a clone copies it, and how a query shows it. ClassBuilder makes every FieldInfo from these.
// `stands_alone`: the value needs no other object or file, so the inspector edits it in place.
// `names_an_object`: the value is an object of the scene (or a component of one), known by path.
// Types without a specialisation do not compile as fields. Run-time state of other types (enums,
// vectors, Vec2, Vec3, other component references) is readable by queries, never set by scenes.
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/class_info.h"
#include "core/label.h"
#include "core/math_types.h"
#include "core/scene_object.h"

namespace bv {

template <class M>
struct FieldTraits;

// Most kinds: the member's value is the registry's value, and a clone gets a copy.
template <class M, class Value = M>
struct EditableField {
  static constexpr FieldKind kind = field_kind<Value>;
  static constexpr bool may_be_unset = false;
  static constexpr bool stands_alone = true;  // needs no other object or file: edited in place
  static constexpr bool names_an_object = false;
  static FieldValue to_value(const M& value) { return static_cast<Value>(value); }
  static M from_value(const FieldValue& value) { return static_cast<M>(std::get<Value>(value)); }
  static void copy(const M& from, M& to, const RemapFn& /*remap*/) { to = from; }
};

// Readable only.
struct RunTimeField {
  static constexpr FieldKind kind = FieldKind::other;
  static constexpr bool may_be_unset = false;
  static constexpr bool stands_alone = false;
  static constexpr bool names_an_object = false;
};

template <>
struct FieldTraits<bool> : EditableField<bool> {
  static constexpr std::string_view form = "true or false";
  static std::string text(bool value) { return query_text(value); }
};

template <class M>
requires(std::is_integral_v<M> && !std::is_same_v<M, bool>) struct FieldTraits<M>
    : EditableField<M, std::int64_t> {
  static constexpr std::string_view form = "an integer";
  static constexpr double min = static_cast<double>(std::numeric_limits<M>::min());
  static constexpr double max = static_cast<double>(std::numeric_limits<M>::max());
  static std::string text(M value) { return query_text(static_cast<std::int64_t>(value)); }
};

template <std::floating_point M>
struct FieldTraits<M> : EditableField<M, double> {
  static constexpr std::string_view form = "a number";
  static std::string text(M value) { return query_text(value); }
};

template <>
struct FieldTraits<std::string> : EditableField<std::string> {
  static constexpr std::string_view form = "a string";
  static std::string text(const std::string& value) { return value; }
};

template <>
struct FieldTraits<Color> : EditableField<Color> {
  static constexpr std::string_view form = "a color \"#rrggbb\" or \"#rrggbbaa\"";
  static std::string text(const Color& value) { return query_text(value); }
};

template <>
struct FieldTraits<Ref<SceneObject>> : EditableField<Ref<SceneObject>> {
  static constexpr std::string_view form = "an object path";
  static constexpr bool stands_alone = false;
  static constexpr bool may_be_unset = true;
  static constexpr bool names_an_object = true;
  static std::string text(const Ref<SceneObject>& value) { return query_text(value.get()); }
  // A reference into the copied subtree points at the copy.
  static void copy(const Ref<SceneObject>& from, Ref<SceneObject>& to, const RemapFn& remap) {
    to = remap(from);
  }
};

template <>
struct FieldTraits<Ref<Label>> : EditableField<Ref<Label>> {
  static constexpr std::string_view form = "the path of an object with a Label";
  static constexpr bool stands_alone = false;
  static constexpr bool may_be_unset = true;
  static constexpr bool names_an_object = true;
  static std::string text(const Ref<Label>& value) {
    return query_text(static_cast<const Component*>(value.get()));
  }
  // A Label inside the copied subtree: the copy's own Label.
  static void copy(const Ref<Label>& from, Ref<Label>& to, const RemapFn& remap) {
    to = from;
    if (const Label* label = from.get()) {
      if (SceneObject* mapped = remap(ref_to(label->object())).get()) {
        if (Label* copied = mapped->find_component<Label>()) to = ref_to(*copied);
      }
    }
  }
};

template <>
struct FieldTraits<ClipHandle> : EditableField<ClipHandle> {
  static constexpr std::string_view form = "a clip path";
  static constexpr bool stands_alone = false;
  static constexpr bool may_be_unset = true;
  static std::string text(const ClipHandle& value) {
    return value ? value->name : std::string("none");
  }
};

// A list's query form: its items' forms in brackets.
template <class M>
std::string list_text(const std::vector<M>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += FieldTraits<M>::text(items[i]);
  }
  return out + "]";
}

template <>
struct FieldTraits<std::vector<ClipHandle>> : EditableField<std::vector<ClipHandle>> {
  static constexpr std::string_view form = "an array of clip paths";
  static constexpr bool stands_alone = false;
  static std::string text(const std::vector<ClipHandle>& value) { return list_text(value); }
};

template <>
struct FieldTraits<std::vector<ButtonAction>> : EditableField<std::vector<ButtonAction>> {
  static constexpr std::string_view form = "an array of actions";
  static constexpr bool stands_alone = false;
  static std::string text(const std::vector<ButtonAction>& value) {
    return std::to_string(value.size()) + " actions";
  }
  // Actions on objects inside the copied subtree act on the copies.
  static void copy(const std::vector<ButtonAction>& from, std::vector<ButtonAction>& to,
                   const RemapFn& remap) {
    to = from;
    for (ButtonAction& action : to) action.target = remap(action.target);
  }
};

// ---- Run-time state only -----------------------------------------------------------------------

template <class M>
requires std::is_enum_v<M>
struct FieldTraits<M> : RunTimeField {
  static std::string text(M value) { return query_text(static_cast<std::int64_t>(value)); }
};

template <class C>
struct FieldTraits<Ref<C>> : RunTimeField {
  static std::string text(const Ref<C>& value) {
    return query_text(static_cast<const Component*>(value.get()));
  }
};

template <class M>
struct FieldTraits<std::vector<M>> : RunTimeField {
  static std::string text(const std::vector<M>& value) { return list_text(value); }
};

template <>
struct FieldTraits<Vec2> : RunTimeField {
  static std::string text(const Vec2& value) {
    return "(" + query_text(value.x) + ", " + query_text(value.y) + ")";
  }
};

template <>
struct FieldTraits<Vec3> : RunTimeField {
  static std::string text(const Vec3& value) {
    return "(" + query_text(value.x) + ", " + query_text(value.y) + ", " + query_text(value.z) +
           ")";
  }
};

// Each listed kind has its traits, and they say it is that kind: a kind added to the list
// without them, or traits that put their value elsewhere, do not compile.
static_assert([]<class... Values>(TypeList<Values...>) {
  return ((FieldTraits<Values>::kind == field_kind<Values>)&&...);
}(FieldKinds{}));

// Whether a field of that kind names an object of the scene by its path (a view can select it).
inline bool names_an_object(FieldKind kind) {
  return visit_kind(kind, []<class Value>(std::type_identity<Value>) {
    if constexpr (std::is_void_v<Value>)
      return false;
    else
      return FieldTraits<Value>::names_an_object;
  });
}

}  // namespace bv
