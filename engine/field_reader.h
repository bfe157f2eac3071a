#pragma once
// FieldReader: one JSON value of a component in a scene file, checked against the field it sets
// (kind, integral, limits, choices, reference targets, clip files, button actions) and turned
// into a FieldEntryValue. Internal to the scene parser; includes nlohmann-json.
#include <string>
#include <type_traits>
#include <vector>

#include "core/field_traits.h"
#include "core/registry.h"
#include "core/result.h"
#include "engine/clip_cache.h"
#include "engine/json_reading.h"
#include "engine/scene_document.h"
#include "engine/scene_outline.h"

namespace bv {

class FieldReader {
 public:
  // `file` names the scene file in the problems.
  FieldReader(const Registry& registry, ClipCache& clips, const SceneOutline& outline,
              std::string file)
      : m_registry(&registry), m_clips(&clips), m_outline(&outline), m_file(std::move(file)) {}

  // The value, or every mistake in it. A reference or clip left unset (null) is the caller's to
  // skip: here it does not fit.
  Result<FieldEntryValue> read(const FieldInfo& field, const json_reading::Json& value,
                               const std::string& pointer);
  // The same for a field whose kind the caller knows: `field.kind` is field_kind<Value>.
  template <class Value>
  Result<scene_entry_t<Value>> read_as(const FieldInfo& field, const json_reading::Json& value,
                                       const std::string& pointer) {
    return read_kind(std::type_identity<Value>{}, field, value, pointer);
  }

 private:
  using Json = json_reading::Json;
  template <class Value>
  using Kind = std::type_identity<Value>;

  // One reading per kind of FieldKinds: a kind without one does not compile.
  Result<bool> read_kind(Kind<bool>, const FieldInfo& field, const Json& value,
                         const std::string& pointer);
  Result<std::int64_t> read_kind(Kind<std::int64_t>, const FieldInfo& field, const Json& value,
                                 const std::string& pointer);
  Result<double> read_kind(Kind<double>, const FieldInfo& field, const Json& value,
                           const std::string& pointer);
  Result<std::string> read_kind(Kind<std::string>, const FieldInfo& field, const Json& value,
                                const std::string& pointer);
  Result<Color> read_kind(Kind<Color>, const FieldInfo& field, const Json& value,
                          const std::string& pointer);
  Result<ObjectLink> read_kind(Kind<Ref<SceneObject>>, const FieldInfo& field, const Json& value,
                               const std::string& pointer);
  Result<LabelLink> read_kind(Kind<Ref<Label>>, const FieldInfo& field, const Json& value,
                              const std::string& pointer);
  Result<ClipHandle> read_kind(Kind<ClipHandle>, const FieldInfo& field, const Json& value,
                               const std::string& pointer);
  Result<std::vector<ClipHandle>> read_kind(Kind<std::vector<ClipHandle>>, const FieldInfo& field,
                                            const Json& value, const std::string& pointer);
  Result<std::vector<ActionEntry>> read_kind(Kind<std::vector<ButtonAction>>,
                                             const FieldInfo& field, const Json& value,
                                             const std::string& pointer);

  Result<ObjectIndex> read_path(const Json& value, const std::string& pointer);
  Result<ClipHandle> read_clip(const Json& value, const std::string& pointer);
  Result<ActionEntry> read_action(const Json& value, const std::string& pointer);
  Result<> read_call(ActionEntry& action, const Json& call, const Json* arg,
                     const std::string& pointer);
  Result<> within_limits(const FieldInfo& field, double number, const std::string& shown,
                         const std::string& pointer);
  Problem wrong_kind(const std::string& pointer, std::string_view expected, const Json& found);
  Problem problem(std::string pointer, std::string what) const;

  const Registry* m_registry;
  ClipCache* m_clips;
  const SceneOutline* m_outline;
  std::string m_file;
};

}  // namespace bv
