/*
 * Turns a component's member pointers into run-time descriptions, so code that holds only a
 * Component can read, set, copy and call its members by name. Compile-time tests on each member's
 * type choose its kind, its text form and how the stored lambdas unpack their argument. The
 * lambdas cast the Component to T without a check, so an entry may be used only on an object of
 * the class it was declared for. The builder keeps just a pointer to the ClassInfo, which must
 * stay alive while declare runs.
 */
#pragma once
// ClassBuilder<T>: what a class's static `declare(Builder&)` talks to. Each call adds one entry
// to the class's ClassInfo, with type-erased accessors made from the member pointer; the field's
// kind follows from its C++ type. Included by the registry, not by the component headers.
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/class_info.h"
#include "platform/class_wide.h"
#include "platform/label.h"
#include "platform/math_types.h"
#include "platform/scene_object.h"

namespace bv {

// Matches the exact type only: a const or reference form of a Ref falls to this false case, so
// strip qualifiers before asking.
template <class M>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {};
template <class M>
struct IsVector : std::false_type {};
template <class X>
struct IsVector<std::vector<X>> : std::true_type {};

// bool is tested first because is_integral accepts it too. Types that match nothing, such as a Ref
// to a component other than Label, become FieldKind::other, and add_field then gives them no
// assign, read or copy.
template <class M>
constexpr FieldKind field_kind_of() {
  if constexpr (std::is_same_v<M, bool>)
    return FieldKind::boolean;
  else if constexpr (std::is_integral_v<M>)
    return FieldKind::integer;
  else if constexpr (std::is_floating_point_v<M>)
    return FieldKind::real;
  else if constexpr (std::is_same_v<M, std::string>)
    return FieldKind::text;
  else if constexpr (std::is_same_v<M, Color>)
    return FieldKind::color;
  else if constexpr (std::is_same_v<M, Ref<SceneObject>>)
    return FieldKind::object_ref;
  else if constexpr (std::is_same_v<M, Ref<Label>>)
    return FieldKind::label_ref;
  else if constexpr (std::is_same_v<M, ClipHandle>)
    return FieldKind::clip;
  else if constexpr (std::is_same_v<M, std::vector<ClipHandle>>)
    return FieldKind::clip_list;
  else if constexpr (std::is_same_v<M, std::vector<ButtonAction>>)
    return FieldKind::actions;
  else
    return FieldKind::other;
}

// The query form of a value of any field type.
template <class M>
std::string field_text(const M& value) {
  if constexpr (std::is_same_v<M, bool>) {
    return query_text(value);
  } else if constexpr (std::is_integral_v<M>) {
    return query_text(static_cast<std::int64_t>(value));
  } else if constexpr (std::is_floating_point_v<M>) {
    return query_text(value);
  } else if constexpr (std::is_same_v<M, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<M, Color>) {
    return query_text(value);
  } else if constexpr (std::is_same_v<M, Ref<SceneObject>>) {
    return query_text(value.get());
  } else if constexpr (IsRef<M>::value) {
    // Refs to a SceneObject were handled above; the rest point to components, and the upcast
    // brings them all to one query_text overload.
    return query_text(static_cast<const Component*>(value.get()));
  } else if constexpr (std::is_same_v<M, ClipHandle>) {
    return value ? value->name : std::string("none");
  } else if constexpr (std::is_same_v<M, Vec2>) {
    return "(" + query_text(value.x) + ", " + query_text(value.y) + ")";
  } else if constexpr (std::is_same_v<M, Vec3>) {
    return "(" + query_text(value.x) + ", " + query_text(value.y) + ", " + query_text(value.z) +
           ")";
  } else if constexpr (std::is_same_v<M, std::vector<ButtonAction>>) {
    // Must come before the general vector branch, which would call field_text on a ButtonAction
    // and fail to compile.
    return std::to_string(value.size()) + " actions";
  } else if constexpr (IsVector<M>::value) {
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ", ";
      // Recurses by element type: clips named A and B give "[A, B]", and an empty list gives "[]".
      out += field_text(value[i]);
    }
    return out + "]";
  } else if constexpr (std::is_enum_v<M>) {
    return query_text(static_cast<std::int64_t>(value));
  } else {
    // The condition depends on M, so it fails only when a type really reaches this branch and not
    // for the template as such.
    static_assert(sizeof(M) == 0, "field type without a query form");
  }
}

// Editor limits and presentation of a field, set by chaining after field().
class FieldOptions {
 public:
  // Refers to the entry just added to the field list, so chain the options straight after field(),
  // before another entry is added.
  explicit FieldOptions(FieldInfo& info) : m_info(&info) {}
  // For an integer field this replaces the limits of its C++ type that add_field filled in;
  // integral_limits keeps its value.
  FieldOptions& range(double min, double max) {
    m_info->min = min;
    m_info->max = max;
    return *this;
  }
  FieldOptions& heading(std::string_view text) {
    m_info->heading = text;
    return *this;
  }
  FieldOptions& choices(std::vector<std::string> values) {
    m_info->choices = std::move(values);
    return *this;
  }

 private:
  FieldInfo* m_info;
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : m_info(&info) {}

  // Public editor data, set in scenes.
  template <class M>
  FieldOptions field(std::string_view name, M T::*member) {
    return FieldOptions(add_field(name, member, Access::editor));
  }
  // Private run-time state: readable by queries and the inspector, never set by scenes.
  template <class M>
  void private_field(std::string_view name, M T::*member) {
    add_field(name, member, Access::run_time);
  }

  // A value computed by a const member function: readable by queries, never set by scenes.
  template <class R>
  void computed(std::string_view name, R (T::*getter)() const) {
    FieldInfo info;
    info.name = name;
    // Fixed whatever R is. assign, read and copy are not filled in either, so the value can be
    // shown as text and nothing more.
    info.kind = FieldKind::other;
    info.access = Access::run_time;
    info.text = [getter](const Component& c) {
      return field_text(std::remove_cvref_t<R>((static_cast<const T&>(c).*getter)()));
    };
    // The value has no storage in the component, so no address can belong to it.
    info.holds = [](const Component&, const void*) { return false; };
    m_info->fields.push_back(std::move(info));
  }

  // A class-wide value: a Ref slot or a ClassWide wrapper; reset when a new runtime starts.
  template <class V>
  void class_value(std::string_view name, V* address) {
    // The lambdas capture the address and not the value, so they act on the current contents. The
    // variable must live as long as the ClassInfo, as a static member does.
    ClassValueInfo info;
    info.name = name;
    info.address = address;
    // A Ref goes to field_text whole, since its get() gives a raw pointer, which has no query
    // form. A wrapper is opened with get() first.
    if constexpr (IsRef<V>::value) {
      info.text = [address] { return field_text(*address); };
      info.reset = [address] { address->reset(); };
    } else {
      info.text = [address] { return field_text(address->get()); };
      info.reset = [address] { address->reset(); };
    }
    m_info->class_values.push_back(std::move(info));
  }

  // A command for buttons and scripts: no argument or one of bool, an integer, float, text.
  template <class A>
  void command(std::string_view name, void (T::*method)(A)) {
    // A may be a const reference, so the tests use the stripped type Arg. The argument must hold
    // the alternative that info.arg announces, because std::get throws on any other.
    CommandInfo info;
    info.name = name;
    using Arg = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<Arg, bool>) {
      info.arg = ArgKind::boolean;
      info.invoke = [method](Component& c, const CommandArg& arg) {
        (static_cast<T&>(c).*method)(std::get<bool>(arg));
      };
    } else if constexpr (std::is_integral_v<Arg>) {
      info.arg = ArgKind::integer;
      // Integers of every width travel as int64 and are narrowed here to the method's own type, so
      // one argument kind serves them all. Floating-point arguments do the same through double.
      info.invoke = [method](Component& c, const CommandArg& arg) {
        (static_cast<T&>(c).*method)(static_cast<Arg>(std::get<std::int64_t>(arg)));
      };
    } else if constexpr (std::is_floating_point_v<Arg>) {
      info.arg = ArgKind::real;
      info.invoke = [method](Component& c, const CommandArg& arg) {
        (static_cast<T&>(c).*method)(static_cast<Arg>(std::get<double>(arg)));
      };
    } else {
      static_assert(std::is_same_v<Arg, std::string>, "unsupported command argument");
      info.arg = ArgKind::text;
      info.invoke = [method](Component& c, const CommandArg& arg) {
        (static_cast<T&>(c).*method)(std::get<std::string>(arg));
      };
    }
    m_info->commands.push_back(std::move(info));
  }
  // Chosen for methods without parameters. info.arg keeps its default and the argument passed to
  // invoke is ignored.
  void command(std::string_view name, void (T::*method)()) {
    CommandInfo info;
    info.name = name;
    info.invoke = [method](Component& c, const CommandArg&) { (static_cast<T&>(c).*method)(); };
    m_info->commands.push_back(std::move(info));
  }

  // A component the object must carry; the loader adds one when a scene leaves it out.
  template <class C>
  void requires_companion() {
    // Stores a single name, so a second call replaces the first: a class can have one companion.
    m_info->companion = C::type_name;
  }

 private:
  template <class M>
  FieldInfo& add_field(std::string_view name, M T::*member, Access access) {
    FieldInfo info;
    info.name = name;
    info.kind = field_kind_of<M>();
    info.access = access;
    // bool is left out because limits of 0 and 1 say nothing useful. A std::uint8_t gets 0 to 255,
    // which lets a caller check an int64 before assign narrows it.
    if constexpr (std::is_integral_v<M> && !std::is_same_v<M, bool>) {
      info.min = static_cast<double>(std::numeric_limits<M>::min());
      info.max = static_cast<double>(std::numeric_limits<M>::max());
      info.integral_limits = true;
    }
    // Captures only the member pointer and no object, so one entry serves every instance of T.
    info.text = [member](const Component& c) {
      return field_text(static_cast<const T&>(c).*member);
    };
    // Compares addresses and not values, so two fields with equal contents are still told apart.
    // Vector elements live outside the component's own memory and are therefore checked one by
    // one.
    info.holds = [member](const Component& c, const void* address) {
      const M& value = static_cast<const T&>(c).*member;
      if (static_cast<const void*>(&value) == address) return true;
      if constexpr (IsVector<M>::value) {
        for (const auto& item : value) {
          if (static_cast<const void*>(&item) == address) return true;
        }
      }
      return false;
    };
    // The test is made at compile time, so std::get<M> and the conversion to FieldValue are not
    // compiled for types of kind other.
    if constexpr (field_kind_of<M>() != FieldKind::other) {
      info.assign = [member](Component& c, const FieldValue& value) {
        M& target = static_cast<T&>(c).*member;
        if constexpr (std::is_same_v<M, bool>)
          target = std::get<bool>(value);
        else if constexpr (std::is_integral_v<M>)
          target = static_cast<M>(std::get<std::int64_t>(value));
        else if constexpr (std::is_floating_point_v<M>)
          target = static_cast<M>(std::get<double>(value));
        else
          target = std::get<M>(value);
      };
      info.read = [member](const Component& c) -> FieldValue {
        const M& value = static_cast<const T&>(c).*member;
        if constexpr (std::is_same_v<M, bool>)
          return value;
        else if constexpr (std::is_integral_v<M>)
          return static_cast<std::int64_t>(value);
        else if constexpr (std::is_floating_point_v<M>)
          return static_cast<double>(value);
        else
          return value;
      };
      // Plain values are copied as they are, but references to objects pass through remap, so that
      // a copied group can point at its own members instead of the originals.
      info.copy = [member](const Component& from, Component& to, const RemapFn& remap) {
        const M& source = static_cast<const T&>(from).*member;
        M& target = static_cast<T&>(to).*member;
        if constexpr (std::is_same_v<M, Ref<SceneObject>>) {
          target = remap(source);
        } else if constexpr (std::is_same_v<M, Ref<Label>>) {
          // Starts with the original reference. It changes only when remap gives an object for the
          // label's owner and that object carries a Label; otherwise the copy shares the source's
          // label.
          target = source;
          if (const Label* label = source.get()) {
            if (SceneObject* mapped = remap(ref_to(label->object())).get()) {
              if (Label* copy = mapped->find_component<Label>()) target = ref_to(*copy);
            }
          }
        } else if constexpr (std::is_same_v<M, std::vector<ButtonAction>>) {
          target = source;
          // The list is copied whole first, so only the targets differ from the source.
          for (ButtonAction& action : target) action.target = remap(action.target);
        } else {
          target = source;
        }
      };
    }
    m_info->fields.push_back(std::move(info));
    // Returns the stored entry because the local info has been moved from; field() wraps it in
    // FieldOptions.
    return m_info->fields.back();
  }

  ClassInfo* m_info;
};

}  // namespace bv
