#pragma once
// ClassBuilder<T>: what a class's static `declare(Builder&)` talks to. Each call adds one entry
// to the class's ClassInfo, with type-erased accessors made from the member pointer and what the
// field's C++ type means (core/field_traits.h). Included by the registry, not by the
// component headers.
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/class_info.h"
#include "core/class_wide.h"
#include "core/field_traits.h"

namespace bv {

template <class M>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {};
template <class M>
struct IsVector : std::false_type {};
template <class X>
struct IsVector<std::vector<X>> : std::true_type {};

template <class V>
constexpr bool is_plain_value =
    std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, Color> ||
    std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>;

template <class V>
PlainBits plain_bits(const V& value) {
  static_assert(sizeof(V) <= sizeof(PlainBits));
  PlainBits bits{};
  std::memcpy(bits.data(), &value, sizeof(V));
  return bits;
}

// Editor limits and presentation of a field, set by chaining after field().
class FieldOptions {
 public:
  explicit FieldOptions(FieldInfo& info) : m_info(&info) {}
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
    info.kind = FieldKind::other;
    info.access = Access::run_time;
    info.text = [getter](const Component& c) {
      return FieldTraits<std::remove_cvref_t<R>>::text((static_cast<const T&>(c).*getter)());
    };
    if constexpr (is_plain_value<std::remove_cvref_t<R>>) {
      info.bits = [getter](const Component& c) {
        return plain_bits((static_cast<const T&>(c).*getter)());
      };
    }
    info.holds = [](const Component&, const void*) { return false; };
    m_info->fields.push_back(std::move(info));
  }

  // A class-wide value: a Ref slot or a ClassWide wrapper; reset when a new runtime starts.
  template <class V>
  void class_value(std::string_view name, V* address) {
    ClassValueInfo info;
    info.name = name;
    info.address = address;
    if constexpr (IsRef<V>::value) {
      info.text = [address] { return FieldTraits<V>::text(*address); };
    } else {
      info.text = [address] {
        return FieldTraits<std::remove_cvref_t<decltype(address->get())>>::text(address->get());
      };
    }
    info.reset = [address] { address->reset(); };
    m_info->class_values.push_back(std::move(info));
  }

  // A command for buttons and scripts: no argument or one of bool, an integer, float, text.
  template <class A>
  void command(std::string_view name, void (T::*method)(A)) {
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
  void command(std::string_view name, void (T::*method)()) {
    CommandInfo info;
    info.name = name;
    info.invoke = [method](Component& c, const CommandArg&) { (static_cast<T&>(c).*method)(); };
    m_info->commands.push_back(std::move(info));
  }

  // A component the object must carry; the loader adds one when a scene leaves it out.
  template <class C>
  void requires_companion() {
    m_info->companion = C::type_name;
  }

 private:
  template <class M>
  FieldInfo& add_field(std::string_view name, M T::*member, Access access) {
    using Traits = FieldTraits<M>;
    FieldInfo info;
    info.name = name;
    info.kind = Traits::kind;
    info.access = access;
    info.may_be_unset = Traits::may_be_unset;
    info.stands_alone = Traits::stands_alone;
    if constexpr (requires { Traits::form; }) info.form = Traits::form;
    if constexpr (requires { Traits::min; }) {
      info.min = Traits::min;
      info.max = Traits::max;
      info.integral_limits = true;
    }
    info.text = [member](const Component& c) {
      return Traits::text(static_cast<const T&>(c).*member);
    };
    if constexpr (is_plain_value<M>) {
      info.bits = [member](const Component& c) {
        return plain_bits(static_cast<const T&>(c).*member);
      };
    }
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
    if constexpr (Traits::kind != FieldKind::other) {
      info.assign = [member](Component& c, const FieldValue& value) {
        static_cast<T&>(c).*member = Traits::from_value(value);
      };
      info.read = [member](const Component& c) {
        return Traits::to_value(static_cast<const T&>(c).*member);
      };
      info.copy = [member](const Component& from, Component& to, const RemapFn& remap) {
        Traits::copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, remap);
      };
    }
    m_info->fields.push_back(std::move(info));
    return m_info->fields.back();
  }

  ClassInfo* m_info;
};

}  // namespace bv
