/*
 * Turns one JSON value into the entry its field's kind calls for. read() picks the read_kind
 * overload by the kind, and each overload tests the JSON type before it takes the value out, then
 * applies limits, choices or lookups. References go through the scene outline, clips through the
 * clip cache, and button actions through read_action and read_call, which also consult the
 * registry. Failures come back as problems holding the file and JSON pointer; lists gather those
 * of their elements instead of stopping at the first.
 */
#include "engine/field_reader.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace bv {
namespace {

using json_reading::child_pointer;
using json_reading::excerpt;
using json_reading::Json;
using json_reading::kind_of;

// Integral limits are printed in full, without exponent or fraction: 1000000 gives "1000000". The
// buffer holds the extremes of a 64-bit integer, which need 20 characters at most.
std::string limit_text(double limit, bool integral) {
  char buffer[48];
  if (integral) {
    std::snprintf(buffer, sizeof buffer, "%.0Lf", static_cast<long double>(limit));
    return buffer;
  }
  return query_text(limit);
}

// Expects a JSON number; the callers test that first. A number with a fraction, or one beyond 64
// signed bits, gives nullopt.
std::optional<std::int64_t> integral_value(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    // Tested before the cast, which would turn 9223372036854775808 into a negative number.
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  // The two bounds differ because -2^63 is itself a valid integer while 2^63 is one past the
  // largest. Casting a double outside them would be undefined, so the tests come before the cast.
  const double number = value.get<double>();
  // 5.0 is the integer 5; 2^63 and beyond are not representable.
  if (!std::isfinite(number) || std::trunc(number) != number || number < -9.2233720368547758e18 ||
      number >= 9.2233720368547758e18) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(number);
}

// Reads two hex digits, high one first: "fF" becomes 15, then 15 * 16 + 15 = 255. The length is
// the caller's concern; a third digit would overflow the byte.
std::optional<std::uint8_t> hex_byte(std::string_view two) {
  std::uint8_t byte = 0;
  for (char c : two) {
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    byte = static_cast<std::uint8_t>(byte * 16 + digit);
  }
  return byte;
}

}  // namespace

// visit_kind turns the run-time kind into a type, so the matching overload is chosen at compile
// time. A void kind has no scene form and becomes a problem. The result is stored by the kind's
// position in FieldKinds, so FieldEntryValue must keep its alternatives in that order.
Result<FieldEntryValue> FieldReader::read(const FieldInfo& field, const Json& value,
                                          const std::string& pointer) {
  return visit_kind(field.kind, [&]<class Value>(Kind<Value>) -> Result<FieldEntryValue> {
    if constexpr (std::is_void_v<Value>) {
      return problem(pointer, "'" + field.name + "' cannot be set in a scene");
    } else {
      Result<scene_entry_t<Value>> read = read_kind(Kind<Value>{}, field, value, pointer);
      if (!read) return std::move(read).take_problems();
      return FieldEntryValue(std::in_place_index<index_in<Value, FieldKinds>>, *std::move(read));
    }
  });
}

Problem FieldReader::problem(std::string pointer, std::string what) const {
  return {m_file, std::move(pointer), std::move(what)};
}

Problem FieldReader::wrong_kind(const std::string& pointer, std::string_view expected,
                                const Json& found) {
  return problem(pointer, "expected " + std::string(expected) + ", found " + kind_of(found) + " (" +
                              excerpt(found) + ")");
}

// Both limits are inclusive and either may be missing; with neither, nan passes too. `shown` is
// the number as the message should print it. With integral limits 0 and 10, 12 fails the `<=` test
// and the message ends in "0 ... 10".
Result<> FieldReader::within_limits(const FieldInfo& field, double number, const std::string& shown,
                                    const std::string& pointer) {
  // Written so that nan is outside any limit.
  const bool below = field.min && !(number >= *field.min);
  const bool above = field.max && !(number <= *field.max);
  if (!below && !above) return {};
  const std::string low = field.min ? limit_text(*field.min, field.integral_limits) : "";
  const std::string high = field.max ? limit_text(*field.max, field.integral_limits) : "";
  std::string limits;
  if (field.min && field.max)
    limits = low + " ... " + high;
  else if (field.min)
    limits = "at least " + low;
  else
    limits = "at most " + high;
  return problem(pointer, shown + " is outside the limits of '" + field.name + "': " + limits);
}

Result<bool> FieldReader::read_kind(Kind<bool>, const FieldInfo& field, const Json& value,
                                    const std::string& pointer) {
  if (value.is_boolean()) return value.get<bool>();
  return wrong_kind(pointer, field.form, value);
}

Result<std::int64_t> FieldReader::read_kind(Kind<std::int64_t>, const FieldInfo& field,
                                            const Json& value, const std::string& pointer) {
  if (!value.is_number()) return wrong_kind(pointer, field.form, value);
  const std::optional<std::int64_t> number = integral_value(value);
  if (!number) {
    // Picks the message after integral_value has failed: 5.5 has a fraction and "is not an
    // integer", while 1e30 is whole and "is out of range".
    const bool fraction = value.is_number_float() && std::isfinite(value.get<double>()) &&
                          std::trunc(value.get<double>()) != value.get<double>();
    return problem(pointer,
                   excerpt(value) + (fraction ? " is not an integer" : " is out of range"));
  }
  Result<> limits =
      within_limits(field, static_cast<double>(*number), std::to_string(*number), pointer);
  if (!limits) return std::move(limits).take_problems();
  return *number;
}

Result<double> FieldReader::read_kind(Kind<double>, const FieldInfo& field, const Json& value,
                                      const std::string& pointer) {
  if (!value.is_number()) return wrong_kind(pointer, field.form, value);
  // An integer such as 3 is accepted here too and becomes 3.0.
  const double number = value.get<double>();
  Result<> limits = within_limits(field, number, excerpt(value), pointer);
  if (!limits) return std::move(limits).take_problems();
  return number;
}

Result<std::string> FieldReader::read_kind(Kind<std::string>, const FieldInfo& field,
                                           const Json& value, const std::string& pointer) {
  if (!value.is_string()) return wrong_kind(pointer, field.form, value);
  std::string text = value.get<std::string>();
  if (field.choices.empty()) return text;
  std::string listed;
  // The list for the message grows during the search and is complete only when no choice matched;
  // the comparison is exact, case included.
  for (const std::string& choice : field.choices) {
    if (choice == text) return text;
    listed += (listed.empty() ? "" : ", ") + choice;
  }
  return problem(pointer, "\"" + text + "\" is not one of " + listed);
}

Result<Color> FieldReader::read_kind(Kind<Color>, const FieldInfo& /*field*/, const Json& value,
                                     const std::string& pointer) {
  if (!value.is_string()) return wrong_kind(pointer, FieldTraits<Color>::form, value);
  const std::string text = value.get<std::string>();
  // substr(1) on an empty text would throw, hence the 0; the '#' test below then refuses the empty
  // text.
  const std::string_view digits = std::string_view(text).substr(text.empty() ? 0 : 1);
  if (!text.starts_with('#') || (digits.size() != 6 && digits.size() != 8)) {
    return problem(pointer, "\"" + text + "\" is not a color \"#rrggbb\" or \"#rrggbbaa\"");
  }
  Color color;
  std::uint8_t* channels[] = {&color.r, &color.g, &color.b, &color.a};
  // Two digits per channel, so six digits give three rounds and leave color.a as Color sets it;
  // eight give a fourth for alpha. "#ff8000" becomes r 255, g 128, b 0.
  for (std::size_t i = 0; i * 2 < digits.size(); ++i) {
    const auto byte = hex_byte(digits.substr(i * 2, 2));
    if (!byte) return problem(pointer, "\"" + text + "\" has a character that is not a hex digit");
    *channels[i] = *byte;
  }
  return color;
}

Result<ObjectIndex> FieldReader::read_path(const Json& value, const std::string& pointer) {
  if (!value.is_string()) return wrong_kind(pointer, FieldTraits<Ref<SceneObject>>::form, value);
  const std::string path = value.get<std::string>();
  const SceneOutline::Lookup found = m_outline->find(path);
  if (!found.object)
    return problem(pointer, "no object at \"" + path + "\" in this scene: " + found.why_not);
  return *found.object;
}

Result<ObjectLink> FieldReader::read_kind(Kind<Ref<SceneObject>>, const FieldInfo& /*field*/,
                                          const Json& value, const std::string& pointer) {
  Result<ObjectIndex> target = read_path(value, pointer);
  if (!target) return std::move(target).take_problems();
  return ObjectLink{*target};
}

Result<LabelLink> FieldReader::read_kind(Kind<Ref<Label>>, const FieldInfo& /*field*/,
                                         const Json& value, const std::string& pointer) {
  // Tested here although read_path tests it too, so that the message names the label form and not
  // the object form.
  if (!value.is_string()) return wrong_kind(pointer, FieldTraits<Ref<Label>>::form, value);
  Result<ObjectIndex> target = read_path(value, pointer);
  if (!target) return std::move(target).take_problems();
  if (!m_outline->carries(*target, "Label"))
    return problem(pointer, "\"" + value.get<std::string>() + "\" carries no Label");
  return LabelLink{*target};
}

Result<ClipHandle> FieldReader::read_clip(const Json& value, const std::string& pointer) {
  if (!value.is_string()) return wrong_kind(pointer, FieldTraits<ClipHandle>::form, value);
  const std::string path = value.get<std::string>();
  const Result<ClipHandle>& load = m_clips->get(path);
  // The cache's own problem is folded into one placed at this field, so a bad clip used in several
  // fields is reported at each of them.
  if (!load) return problem(pointer, "bad clip file \"" + path + "\": " + load.problem().what);
  return *load;
}

Result<ClipHandle> FieldReader::read_kind(Kind<ClipHandle>, const FieldInfo& /*field*/,
                                          const Json& value, const std::string& pointer) {
  return read_clip(value, pointer);
}

Result<std::vector<ClipHandle>> FieldReader::read_kind(Kind<std::vector<ClipHandle>>,
                                                       const FieldInfo& /*field*/,
                                                       const Json& value,
                                                       const std::string& pointer) {
  if (!value.is_array())
    return wrong_kind(pointer, FieldTraits<std::vector<ClipHandle>>::form, value);
  std::vector<ClipHandle> clips;
  std::vector<Problem> problems;
  // Each slot keeps its position: ["a.wav", null, "b.wav"] gives three handles, the middle one
  // default-made. A bad clip adds a problem and the loop goes on, so the shortened list is never
  // returned.
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i].is_null()) {  // an empty slot of the list, as an editor leaves one
      clips.emplace_back();
      continue;
    }
    Result<ClipHandle> clip = read_clip(value[i], child_pointer(pointer, i));
    if (clip)
      clips.push_back(*std::move(clip));
    else
      problems.push_back(clip.problem());
  }
  if (!problems.empty()) return problems;
  return clips;
}

Result<std::vector<ActionEntry>> FieldReader::read_kind(Kind<std::vector<ButtonAction>>,
                                                        const FieldInfo& /*field*/,
                                                        const Json& value,
                                                        const std::string& pointer) {
  if (!value.is_array())
    return wrong_kind(pointer, FieldTraits<std::vector<ButtonAction>>::form, value);
  std::vector<ActionEntry> actions;
  std::vector<Problem> problems;
  for (std::size_t i = 0; i < value.size(); ++i) {
    Result<ActionEntry> action = read_action(value[i], child_pointer(pointer, i));
    if (action) {
      actions.push_back(*std::move(action));
    } else {
      // One action can hold several mistakes, such as two unknown keys, so its problems are moved
      // over one by one.
      for (Problem& each : std::move(action).take_problems()) problems.push_back(std::move(each));
    }
  }
  if (!problems.empty()) return problems;
  return actions;
}

// Collects mistakes in keys and target first, then handles setActive or call. What was gathered so
// far goes out with each later return, except that read_call's own failure comes alone, as it
// starts with no problems pending.
Result<ActionEntry> FieldReader::read_action(const Json& value, const std::string& pointer) {
  if (!value.is_object())
    return wrong_kind(pointer, "an action object {\"target\", \"call\" or \"setActive\"}", value);
  std::vector<Problem> problems;
  for (const auto& [key, member] : value.items()) {
    if (key != "target" && key != "call" && key != "arg" && key != "setActive") {
      problems.push_back(
          problem(child_pointer(pointer, key),
                  "unknown key \"" + key + "\" in an action (target, call, arg, setActive)"));
    }
  }
  ActionEntry action;
  const auto target = value.find("target");
  if (target == value.end()) {
    problems.push_back(problem(pointer, "an action needs a \"target\" path"));
  } else if (Result<ObjectIndex> index = read_path(*target, child_pointer(pointer, "target"))) {
    action.target = *index;
  } else {
    problems.push_back(index.problem());
  }
  const auto call = value.find("call");
  const auto set_active = value.find("setActive");
  const auto arg = value.find("arg");
  // Equal answers mean both keys are present or both are missing, and neither case tells what the
  // action does.
  if ((call == value.end()) == (set_active == value.end())) {
    problems.push_back(problem(pointer, "an action has exactly one of \"call\" and \"setActive\""));
    return problems;
  }
  if (set_active != value.end()) {
    if (!set_active->is_boolean()) {
      problems.push_back(
          wrong_kind(child_pointer(pointer, "setActive"), "true or false", *set_active));
      return problems;
    }
    if (arg != value.end()) {
      problems.push_back(
          problem(child_pointer(pointer, "arg"), "a setActive action takes no \"arg\""));
      return problems;
    }
    action.set_active = set_active->get<bool>();
    if (!problems.empty()) return problems;
    return action;
  }
  // The command is checked against the target's components, so the target must be known.
  if (!problems.empty()) return problems;
  // A null pointer means no "arg" key; an explicit JSON null is passed on as a value and fits no
  // command.
  Result<> called = read_call(action, *call, arg != value.end() ? &*arg : nullptr, pointer);
  if (!called) return std::move(called).take_problems();
  return action;
}

// Checks the name's form, the class, the target's components, the command and then the argument,
// each step needing the one before. It fills `action` as it goes, so a failure leaves it half
// filled and read_action drops it.
Result<> FieldReader::read_call(ActionEntry& action, const Json& call, const Json* arg,
                                const std::string& pointer) {
  const std::string call_pointer = child_pointer(pointer, "call");
  if (!call.is_string()) return wrong_kind(call_pointer, "\"Class.Method\"", call);
  const std::string text = call.get<std::string>();
  // One dot only: a scene names a method of a class, never a path.
  const std::optional<ClassMember> named = split_class_member(text);
  if (!named || named->member.find('.') != std::string_view::npos) {
    return problem(call_pointer, "\"" + text + "\" is not of the form \"Class.Method\"");
  }
  action.class_name = named->class_name;
  action.command = named->member;
  const ClassInfo* info = m_registry->find(action.class_name);
  if (info == nullptr) return problem(call_pointer, "unknown class \"" + action.class_name + "\"");
  if (!m_outline->carries(action.target, action.class_name)) {
    return problem(call_pointer, "\"" + m_outline->path_of(action.target) + "\" has no " +
                                     action.class_name + " component");
  }
  const CommandInfo* command = info->find_command(action.command);
  if (command == nullptr) {
    std::string known;
    // The command names are gathered for the message, so the user sees what the class offers; a
    // class without commands gets its own wording.
    for (const CommandInfo& each : info->commands) known += (known.empty() ? "" : ", ") + each.name;
    return problem(call_pointer,
                   action.class_name + " has no command \"" + action.command + "\"" +
                       (known.empty() ? " (it has none)" : " (it has " + known + ")"));
  }
  const std::string arg_pointer = child_pointer(pointer, "arg");
  if (command->arg == ArgKind::none) {
    if (arg == nullptr) return {};
    return problem(arg_pointer, text + " takes no argument");
  }
  if (arg == nullptr)
    return problem(
        pointer, text + " takes " + std::string(arg_form(command->arg)) + " argument: add \"arg\"");
  // A case writes action.arg only when the JSON type fits. Otherwise it stays std::monostate,
  // which the test after the switch takes as the mismatch. The caller must therefore pass an
  // action whose arg is still unset.
  switch (command->arg) {
    case ArgKind::boolean:
      if (arg->is_boolean()) action.arg = arg->get<bool>();
      break;
    case ArgKind::integer:
      // 4.0 is taken as 4, while 4.5 gives no integer and ends in the mismatch below.
      if (arg->is_number()) {
        if (auto number = integral_value(*arg)) action.arg = *number;
      }
      break;
    case ArgKind::real:
      if (arg->is_number()) action.arg = arg->get<double>();
      break;
    case ArgKind::text:
      if (arg->is_string()) action.arg = arg->get<std::string>();
      break;
    case ArgKind::none:
      break;
  }
  if (std::holds_alternative<std::monostate>(action.arg))
    return wrong_kind(arg_pointer, std::string(arg_form(command->arg)) + " argument for " + text,
                      *arg);
  return {};
}

}  // namespace bv
