#pragma once
// FieldReader: one JSON value of a component in a scene file, checked against the field it sets
// (kind, integral, limits, choices, reference targets, clip files, button actions) and turned
// into a FieldEntryValue. Internal to the scene parser; includes nlohmann-json.
#include <optional>
#include <string>

#include "engine/clip_cache.h"
#include "engine/content_problem.h"
#include "engine/json_reading.h"
#include "engine/scene_document.h"
#include "engine/scene_outline.h"
#include "platform/registry.h"

namespace bv {

class FieldReader {
 public:
  FieldReader(const Registry& registry, ClipCache& clips, const SceneOutline& outline,
              ProblemList& problems)
      : m_registry(&registry), m_clips(&clips), m_outline(&outline), m_problems(&problems) {}

  // Nothing, with the problems reported, when the value does not fit the field; nothing and no
  // problem for a reference or clip left unset (null).
  std::optional<FieldEntryValue> read(const FieldInfo& field, const json_reading::Json& value,
                                      const std::string& pointer);

 private:
  using Json = json_reading::Json;

  std::optional<FieldEntryValue> read_integer(const FieldInfo& field, const Json& value,
                                              const std::string& pointer);
  std::optional<FieldEntryValue> read_real(const FieldInfo& field, const Json& value,
                                           const std::string& pointer);
  std::optional<FieldEntryValue> read_text(const FieldInfo& field, const Json& value,
                                           const std::string& pointer);
  std::optional<FieldEntryValue> read_color(const Json& value, const std::string& pointer);
  std::optional<ObjectIndex> read_path(const Json& value, const std::string& pointer);
  std::optional<FieldEntryValue> read_label(const Json& value, const std::string& pointer);
  std::optional<ClipHandle> read_clip(const Json& value, const std::string& pointer);
  std::optional<FieldEntryValue> read_clip_list(const Json& value, const std::string& pointer);
  std::optional<FieldEntryValue> read_actions(const Json& value, const std::string& pointer);
  std::optional<ActionEntry> read_action(const Json& value, const std::string& pointer);
  bool read_call(ActionEntry& action, const Json& call, const Json* arg,
                 const std::string& pointer);
  bool within_limits(const FieldInfo& field, double number, const std::string& shown,
                     const std::string& pointer);
  void wrong_kind(const std::string& pointer, const std::string& expected, const Json& found);

  const Registry* m_registry;
  ClipCache* m_clips;
  const SceneOutline* m_outline;
  ProblemList* m_problems;
};

}  // namespace bv
