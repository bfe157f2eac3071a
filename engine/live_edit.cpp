#include "engine/live_edit.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/engine.h"
#include "engine/clip_cache.h"
#include "engine/field_reader.h"
#include "engine/scene_outline.h"

namespace bv {
namespace {

using json_reading::Json;

std::optional<Json> number_json(std::string_view text) {
  const char* end = text.data() + text.size();
  std::int64_t integer = 0;
  if (auto [stop, error] = std::from_chars(text.data(), end, integer);
      error == std::errc{} && stop == end) {
    return Json(integer);
  }
  double real = 0.0;
  // A scene's JSON cannot hold nan or inf: neither can an edit (nan would pass every limit).
  if (auto [stop, error] = std::from_chars(text.data(), end, real);
      error == std::errc{} && stop == end && std::isfinite(real)) {
    return Json(real);
  }
  return std::nullopt;
}

// The JSON value a scene file would hold for that text; a word that is not of the field's form
// stays a string, so the reader names what it expected.
Json scene_value(const FieldInfo& field, std::string_view text) {
  switch (field.kind) {
    case FieldKind::boolean:
      if (text == "true") return Json(true);
      if (text == "false") return Json(false);
      break;
    case FieldKind::integer:
    case FieldKind::real:
      if (auto number = number_json(text)) return *number;
      break;
    default:
      break;
  }
  return Json(std::string(text));
}

struct PlainValue {
  std::optional<FieldValue> operator()(bool value) const { return value; }
  std::optional<FieldValue> operator()(std::int64_t value) const { return value; }
  std::optional<FieldValue> operator()(double value) const { return value; }
  std::optional<FieldValue> operator()(const std::string& value) const { return value; }
  std::optional<FieldValue> operator()(const Color& value) const { return value; }
  template <class Other>
  std::optional<FieldValue> operator()(const Other&) const {
    return std::nullopt;
  }
};

}  // namespace

bool editable_in_place(const FieldInfo& field) {
  return field.access == Access::editor && field.assign && field.stands_alone;
}

std::optional<std::string> set_field_from_text(Component& component, const FieldInfo& field,
                                               std::string_view text, const Registry& registry) {
  if (!editable_in_place(field)) return "'" + field.name + "' cannot be edited in place";
  // Plain values need neither clips nor other objects of a scene.
  ClipCache no_clips{std::filesystem::path{}};
  const std::vector<ObjectEntry> no_objects;
  const SceneOutline outline(no_objects);
  FieldReader reader(registry, no_clips, outline, {});
  const Result<FieldEntryValue> read = reader.read(field, scene_value(field, text), "");
  if (!read) return read.problem().what;
  const std::optional<FieldValue> value = std::visit(PlainValue{}, *read);
  if (!value) return "'" + field.name + "' cannot be edited in place";
  field.assign(component, *value);
  component.engine().note_field_edited();
  return std::nullopt;
}

}  // namespace bv
