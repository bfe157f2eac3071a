/*
 * Answers a script's queries in two stages. parse_query settles what the text means without a
 * running scene: it picks a kind and stores pointers to the class, field, value or extension
 * named. read_query then takes the current value from the runtime. Misspelt class and field names
 * are invalid in the first stage, while an absent object or component fails in the second, since
 * that depends on the scene at that moment. The pointers are borrowed, so what they point to must
 * outlive the query.
 */
#include "script/scenario_query.h"

#include <array>

#include "core/label.h"
#include "core/scene_object.h"
#include "engine/object_path.h"
#include "engine/runtime.h"
#include "script/scenario_inspect.h"

namespace bv {
namespace {

struct ObjectProperty {
  std::string_view name;
  Query::Kind kind;
};
// A kind added here also needs a case in the second switch of read_query, or reading it ends in
// "unreadable query".
constexpr std::array<ObjectProperty, 5> object_properties{{
    {"active", Query::Kind::active},
    {"text", Query::Kind::text},
    {"x", Query::Kind::x},
    {"y", Query::Kind::y},
    {"z", Query::Kind::z},
}};

std::optional<Query::Kind> object_property(std::string_view name) {
  for (const ObjectProperty& property : object_properties) {
    if (property.name == name) return property.kind;
  }
  return std::nullopt;
}

// Receives the query with its written text already set and fills in the rest. The order of checks
// decides which problem a line with several mistakes reports: first the shape, then the class, the
// field, and last the path.
Result<Query> field_query(Query query, std::string_view path, std::string_view member,
                          const Registry& registry) {
  const std::optional<ClassMember> named = split_class_member(member);
  if (path.empty() || !named) return Problem::invalid("a field query reads PATH:Class.field");
  const std::string_view class_name = named->class_name;
  const std::string_view field_name = named->member;
  query.info = registry.find(class_name);
  if (query.info == nullptr)
    return Problem::invalid("unknown class \"" + std::string(class_name) + "\"" +
                            did_you_mean(class_name, class_names(registry)));
  query.field = query.info->find_field(field_name);
  if (query.field == nullptr) {
    return Problem::invalid(std::string(class_name) + " has no field \"" + std::string(field_name) +
                            "\"" + did_you_mean(field_name, field_names(*query.info)));
  }
  if (Result<> usable = check_object_path(path); !usable) return usable.problem();
  query.kind = Query::Kind::field;
  query.path = path;
  return query;
}

std::vector<std::string> class_value_names(const ClassInfo& info) {
  std::vector<std::string> names;
  for (const ClassValueInfo& value : info.class_values) names.push_back(value.name);
  return names;
}

Problem failed(std::string why) {
  return Problem::failed(std::move(why));
}

}  // namespace

Result<Query> parse_query(std::string_view text, const Registry& registry, const VerbTable& verbs) {
  Query query;
  query.written = text;
  if (text == "frame" || text == "time") {
    query.kind = text == "frame" ? Query::Kind::frame : Query::Kind::time;
    return query;
  }
  // Extensions are asked before the text is split at a colon or dot, so "ads.banner" is not taken
  // for an object path once an extension claims it. The first one to claim it wins. A claim by
  // prefix does not prove the full name is known; that shows when the query is read.
  for (ScenarioExtension* extension : verbs.extensions()) {
    if (extension->takes_query(text)) {
      query.kind = Query::Kind::extension;
      query.extension = extension;
      return query;
    }
  }
  if (const AbsentVerbs* absent = verbs.absent_query(text)) {
    return Problem::invalid(absent->why_query(text));
  }
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    return field_query(std::move(query), text.substr(0, colon), text.substr(colon + 1), registry);
  }
  // The last dot splits, so earlier dots stay in the prefix: "Song.v2.x" gives "Song.v2" and "x".
  // A text whose only dot comes first has no prefix and is refused.
  const std::size_t dot = text.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return Problem::invalid(
        "unknown query \"" + std::string(text) +
        "\" (PATH.active, PATH.text, PATH.x/y/z, PATH:Class.field, Class.value, frame, time)");
  }
  const std::string_view prefix = text.substr(0, dot);
  const std::string_view name = text.substr(dot + 1);
  // Classes are tried before objects, so a class value wins when an object shares the class's
  // name. A name that is no class value but is an object property, such as "active", falls through
  // to the object form below; anything else stops here with a hint.
  if (const ClassInfo* info = registry.find(prefix)) {
    if (const ClassValueInfo* value = info->find_class_value(name)) {
      query.kind = Query::Kind::class_value;
      query.info = info;
      query.class_value = value;
      return query;
    }
    if (!object_property(name)) {
      return Problem::invalid(std::string(prefix) + " has no class-wide value \"" +
                              std::string(name) + "\"" +
                              did_you_mean(name, class_value_names(*info)));
    }
  }
  if (const auto kind = object_property(name)) {
    if (Result<> usable = check_object_path(prefix); !usable) return usable.problem();
    query.kind = *kind;
    query.path = prefix;
    return query;
  }
  // Class.value with the class mistyped (Admanagr.counter): name the class meant.
  if (const std::string hint = did_you_mean(prefix, class_names(registry)); !hint.empty())
    return Problem::invalid("unknown class \"" + std::string(prefix) + "\"" + hint);
  return Problem::invalid(
      "unknown query \"" + std::string(text) +
      "\": an object has .active, .text, .x, .y, .z; a component field is PATH:Class.field");
}

Result<std::string> read_query(const Query& query, Runtime& runtime) {
  // These kinds need no object; the others leave the switch and look theirs up by path.
  switch (query.kind) {
    case Query::Kind::frame:
      return query_text(runtime.frame());
    case Query::Kind::time:
      // Narrowed to float, so about seven significant digits of the time survive.
      return query_text(static_cast<float>(runtime.time()));
    case Query::Kind::class_value:
      return query.class_value->text();
    case Query::Kind::extension: {
      // The extension gets the whole query as written, prefix included.
      if (std::optional<std::string> value = query.extension->query(query.written))
        return *std::move(value);
      return Problem::invalid("unknown query \"" + query.written + "\"");
    }
    default:
      break;
  }
  // Looked up at each read because the query keeps only the path: the object may have come or gone
  // since it was parsed.
  const SceneObject* object = runtime.world().find(query.path);
  if (object == nullptr)
    return failed("no object at \"" + query.path + "\"" +
                  did_you_mean_path(runtime.world(), query.path));
  switch (query.kind) {
    case Query::Kind::active:
      return query_text(object->active_self());
    case Query::Kind::text: {
      const Label* label = object->find_component<Label>();
      // A missing Label fails the line instead of reading as empty text, so the two can be told
      // apart.
      if (label == nullptr) return failed("\"" + query.path + "\" carries no Label");
      return label->get_text();
    }
    case Query::Kind::x:
      return query_text(object->transform().local_position.x);
    case Query::Kind::y:
      return query_text(object->transform().local_position.y);
    case Query::Kind::z:
      return query_text(object->transform().local_position.z);
    case Query::Kind::field: {
      const Component* component = object->find_component(query.info->name);
      if (component == nullptr) return failed("\"" + query.path + "\" has no " + query.info->name);
      return query.field->text(*component);
    }
    default:
      break;
  }
  return failed("unreadable query");
}

}  // namespace bv
