#include "engine/live_edit.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <type_traits>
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

// The JSON value a scene file would hold for that text in a field of kind Value; a word that is
// not of the kind's form stays a string, so the reader names what it expected.
template <class Value>
Json scene_value(std::string_view text) {
  if constexpr (std::is_same_v<Value, bool>) {
    if (text == "true") return Json(true);
    if (text == "false") return Json(false);
  } else if constexpr (std::is_arithmetic_v<Value>) {
    if (auto number = number_json(text)) return *number;
  }
  return Json(std::string(text));
}

}  // namespace

bool editable_in_place(const FieldInfo& field) {
  return field.access == Access::editor && field.assign && field.stands_alone;
}

Result<FieldValue> field_value_from_text(const FieldInfo& field, std::string_view text,
                                         const Registry& registry) {
  const Problem cannot = Problem::invalid("'" + field.name + "' cannot be edited in place");
  if (!editable_in_place(field)) return cannot;
  return visit_kind(field.kind, [&]<class Value>(std::type_identity<Value>) -> Result<FieldValue> {
    if constexpr (!std::is_void_v<Value>) {
      // A value that stands alone is its own scene entry: it needs no clips, no other objects.
      if constexpr (FieldTraits<Value>::stands_alone) {
        ClipCache no_clips{std::filesystem::path{}};
        const std::vector<ObjectEntry> no_objects;
        const SceneOutline outline(no_objects);
        FieldReader reader(registry, no_clips, outline, {});
        Result<Value> read = reader.read_as<Value>(field, scene_value<Value>(text), "");
        if (!read) return Problem::invalid(read.problem().what);
        return FieldValue(std::in_place_type<Value>, *std::move(read));
      }
    }
    return cannot;
  });
}

Result<> set_field_from_text(Component& component, const FieldInfo& field, std::string_view text,
                             const Registry& registry) {
  Result<FieldValue> value = field_value_from_text(field, text, registry);
  if (!value) return value.problem();
  field.assign(component, *std::move(value));
  component.engine().note_field_edited();
  return {};
}

}  // namespace bv
