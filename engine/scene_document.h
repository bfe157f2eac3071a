#pragma once
// SceneDocument: one scene file, parsed and checked, ready to be built any number of times.
//
// Everything in it is valid: types and fields were found in the registry, values have the
// field's kind and limits, references name objects of the same document, clips are loaded. So
// building cannot fail half way. Objects are kept in document order (a parent before its
// children, depth first), which is also the creation order of their components; a reference is
// the index of its target in that list. The ClassInfo and FieldInfo pointers belong to the
// registry the document was checked against: build it only in a runtime of that registry.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/audio.h"
#include "core/class_info.h"
#include "core/color.h"
#include "core/field_kinds.h"
#include "core/math_types.h"

namespace bv {

class World;

using ObjectIndex = std::size_t;

struct ObjectLink {  // a scene object reference
  ObjectIndex object = 0;
  friend bool operator==(const ObjectLink&, const ObjectLink&) = default;
};
struct LabelLink {  // the Label carried by that object
  ObjectIndex object = 0;
  friend bool operator==(const LabelLink&, const LabelLink&) = default;
};

struct ActionEntry {
  ObjectIndex target = 0;
  std::string class_name;  // empty for a setActive action
  std::string command;
  CommandArg arg;
  std::optional<bool> set_active;
};

// What the document holds for a field of kind Value: the value itself, or where it points at
// objects, their places in the document (the objects exist only once the scene is built).
template <class Value>
struct SceneEntry {
  using type = Value;
};
template <>
struct SceneEntry<Ref<SceneObject>> {
  using type = ObjectLink;
};
template <>
struct SceneEntry<Ref<Label>> {
  using type = LabelLink;
};
template <>
struct SceneEntry<std::vector<ButtonAction>> {
  using type = std::vector<ActionEntry>;
};
template <class Value>
using scene_entry_t = typename SceneEntry<Value>::type;

// One alternative per kind, in the order of FieldKinds.
template <class... Values>
using EntryOfKinds = std::variant<scene_entry_t<Values>...>;
using FieldEntryValue = spread_into<EntryOfKinds, FieldKinds>;

struct FieldSetting {
  const FieldInfo* field = nullptr;
  FieldEntryValue value;
};

struct ComponentEntry {
  const ClassInfo* info = nullptr;
  std::vector<FieldSetting> fields;  // fields left out (or null) keep their construction values
};

struct RectEntry {
  Vec2 position;
  Vec2 size;
};

struct ObjectEntry {
  std::string name;
  std::optional<ObjectIndex> parent;  // none: a root object
  bool active = true;
  std::optional<RectEntry> rect;
  float z = 0.0f;
  std::vector<ComponentEntry> components;  // companions the scene left out are already in
};

struct SceneDocument {
  std::string name;
  std::string file;
  std::vector<ObjectEntry> objects;

  std::size_t component_count() const;
};

// Creates the objects, then the components, assigns every field, and awakens the components in
// creation order, so on_creation already sees every reference of the scene set.
void build_scene(const SceneDocument& document, World& world);

}  // namespace bv
