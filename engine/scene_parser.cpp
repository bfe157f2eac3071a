/*
 * Turns scene text into a SceneDocument in stages that share one document, one outline and one
 * problem list. The tree stage appends each object and remembers where its components array lies
 * in the JSON; the later stages go by object index, first resolving component classes, then
 * reading field values. Only unparsable text ends the run early: other mistakes are collected
 * while reading goes on, so one run can report many. Several lists run parallel to the objects or
 * their components and must grow in step.
 */
#include "engine/scene_parser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/checked_json.h"
#include "engine/field_reader.h"
#include "engine/json_reading.h"
#include "engine/name_hint.h"
#include "engine/problem_list.h"
#include "engine/scene_outline.h"

namespace bv {
namespace {

using json_reading::child_pointer;
using json_reading::excerpt;
using json_reading::Json;
using json_reading::kind_of;

// A '/' inside a name would be taken by SceneOutline::find as a step boundary, so no path could
// reach that object.
constexpr std::string_view forbidden_in_names = "/.:[]\"";

// Placement numbers are floats in the engine: a number a float cannot hold is refused, not
// turned into infinity.
bool fits_float(const Json& value) {
  // Compared as a double, before any narrowing: 1e39 and -1e39 are refused, as the largest float
  // is about 3.4e38.
  return value.is_number() &&
         std::abs(value.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Where a component's JSON is (none for a companion the loader added): its place in its
// object's "components" array. Pointers are made from places when needed, never kept, so memory
// does not grow with the depth of the tree.
struct ComponentSource {
  // Points into the JSON tree held by run(), so it is valid only while run() is executing.
  const Json* json = nullptr;
  std::size_t position = 0;
};

// Serves a single file: run() moves the document or the problems out of the parser.
class SceneParser {
 public:
  SceneParser(const Registry& registry, ClipCache& clips, std::string file)
      : m_registry(&registry), m_clips(&clips), m_outline(m_document.objects) {
    // The name is moved here first and the document copies it from the problem list, since the
    // parameter's content is unspecified after the move.
    m_problems.file = std::move(file);
    m_document.file = m_problems.file;
  }

  // The parsed tree stays in this local, unchanged, until the last stage is done, because
  // m_component_lists and m_sources hold pointers into it.
  Result<SceneDocument> run(std::string_view text) {
    Result<Json> root = parse_checked_json(text, m_problems.file);
    if (!root) return std::move(root).take_problems();
    read_top(*root);
    for (ObjectIndex i = 0; i < m_document.objects.size(); ++i) read_component_types(i);
    for (ObjectIndex i = 0; i < m_document.objects.size(); ++i) read_fields(i);
    // After a mistake the document may hold nameless objects or lack components and fields, so it
    // is handed out only when the list is empty.
    if (!m_problems.empty()) return std::move(m_problems.items);
    return std::move(m_document);
  }

 private:
  void read_top(const Json& root) {
    if (!root.is_object()) {
      m_problems.add(
          "", "a scene file holds an object {\"name\", \"objects\"}, found " + kind_of(root));
      return;
    }
    // An unknown key does not end the reading, so a misspelt "object" gives two problems: the
    // unknown key here and the missing "objects" below.
    for (const auto& [key, value] : root.items()) {
      if (key != "name" && key != "objects") {
        m_problems.add(child_pointer("", key),
                       "unknown key \"" + key + "\" (a scene has name, objects)");
      }
    }
    const auto name = root.find("name");
    if (name == root.end() || !name->is_string() || name->get<std::string>().empty()) {
      // A missing name has no value to point at, so the problem is placed on the root; a wrong one
      // is placed on the value itself.
      m_problems.add(name == root.end() ? "" : "/name",
                     "a scene needs a \"name\" (a non-empty string)");
    } else {
      m_document.name = name->get<std::string>();
    }
    const auto objects = root.find("objects");
    if (objects == root.end()) {
      m_problems.add("", "a scene needs \"objects\" (an array)");
      return;
    }
    read_objects(*objects, "/objects", std::nullopt);
  }

  void read_objects(const Json& list, const std::string& pointer,
                    std::optional<ObjectIndex> parent) {
    if (!list.is_array()) {
      m_problems.add(pointer, "expected an array of objects, found " + kind_of(list));
      return;
    }
    // One map per list, because names need to be unique among siblings only. SceneOutline::find
    // takes the first match, so a second sibling of the same name could not be reached by path.
    std::map<std::string, std::string, std::less<>> first_of_name;  // sibling name -> its pointer
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = child_pointer(pointer, i);
      if (const auto index = read_object(list[i], at, parent, i)) {
        // Taken only after read_object returns: the children read inside it append to the same
        // vector and may move its entries.
        const std::string& name = m_document.objects[*index].name;
        const auto [known, fresh] = first_of_name.emplace(name, at);
        // The map keeps the first pointer, so a third "A" is also reported against the first one.
        // An empty name was already reported as missing or refused and is not a duplicate.
        if (!fresh && !name.empty()) {
          m_problems.add(at + "/name", "\"" + name + "\" is already the name of a sibling (" +
                                           known->second + ")");
        }
      }
    }
  }

  // Appends the object and then its whole subtree, and returns its index. Mistakes in its members
  // do not drop it, so its children are still checked and paths can still lead through it; only a
  // JSON value that is not an object yields nothing.
  std::optional<ObjectIndex> read_object(const Json& json, const std::string& pointer,
                                         std::optional<ObjectIndex> parent, std::size_t position) {
    if (!json.is_object()) {
      m_problems.add(pointer, "expected an object, found " + kind_of(json));
      return std::nullopt;
    }
    ObjectEntry entry;
    entry.parent = parent;
    for (const auto& [key, value] : json.items()) {
      const std::string at = child_pointer(pointer, key);
      if (key == "name")
        read_name(value, at, entry);
      else if (key == "active")
        read_flag(value, at, entry.active);
      else if (key == "rect")
        read_rect(value, at, entry);
      else if (key == "z")
        read_z(value, at, entry);
      else if (key != "components" && key != "children") {
        m_problems.add(at, "unknown key \"" + key +
                               "\" (an object has name, active, rect, z, components, children)");
      }
    }
    if (!json.contains("name")) m_problems.add(pointer, "an object needs a \"name\"");
    // The index is fixed before the children are read, which puts a parent ahead of its subtree.
    // The object, source, position and component lists each gain one element here, so this index
    // is good for all four.
    const ObjectIndex index = m_document.objects.size();
    m_document.objects.push_back(std::move(entry));
    // The outline looks up the parent in the object vector, so the entry has to be pushed first.
    m_outline.add(index);
    m_sources.emplace_back();
    // The place in the JSON list, not among the accepted objects: in [5, {...}] the second element
    // becomes object 0 but keeps position 1, and its pointer is /objects/1.
    m_positions.push_back(position);
    const auto components = json.find("components");
    m_component_lists.push_back(components != json.end() ? &*components : nullptr);
    if (const auto children = json.find("children"); children != json.end()) {
      read_objects(*children, child_pointer(pointer, "children"), index);
    }
    return index;
  }

  void read_name(const Json& value, const std::string& pointer, ObjectEntry& entry) {
    if (!value.is_string() || value.get<std::string>().empty()) {
      m_problems.add(pointer, "a name is a non-empty string, found " + excerpt(value));
      return;
    }
    entry.name = value.get<std::string>();
    // The name is already stored at this point, so a refused name still takes part in the sibling
    // check and in path lookup.
    if (entry.name.find_first_of(forbidden_in_names) != std::string::npos) {
      m_problems.add(pointer,
                     "\"" + entry.name + "\" has one of / . : [ ] \" (not allowed in names)");
    }
  }

  // On a mistake the flag keeps the value it had. Numbers are not converted: 1 is refused, not
  // read as true.
  void read_flag(const Json& value, const std::string& pointer, bool& flag) {
    if (value.is_boolean())
      flag = value.get<bool>();
    else
      m_problems.add(
          pointer, "expected true or false, found " + kind_of(value) + " (" + excerpt(value) + ")");
  }

  void read_rect(const Json& value, const std::string& pointer, ObjectEntry& entry) {
    // The size is tested before the elements, so the indexing below stays in range.
    const bool four_numbers =
        value.is_array() && value.size() == 4 &&
        std::all_of(value.begin(), value.end(), [](const Json& v) { return fits_float(v); });
    if (!four_numbers) {
      m_problems.add(
          pointer, "a rect is [x, y, w, h] (four numbers of float range), found " + excerpt(value));
      return;
    }
    const RectEntry rect{{value[0].get<float>(), value[1].get<float>()},
                         {value[2].get<float>(), value[3].get<float>()}};
    // Zero is allowed: [0, 0, 0, 50] passes and [0, 0, -1, 50] does not. Position may be negative.
    if (rect.size.x < 0.0f || rect.size.y < 0.0f) {
      m_problems.add(pointer, "a rect's width and height are at least 0, found " + excerpt(value));
      return;
    }
    entry.rect = rect;
  }

  void read_z(const Json& value, const std::string& pointer, ObjectEntry& entry) {
    if (fits_float(value))
      entry.z = value.get<float>();
    else if (value.is_number())
      m_problems.add(pointer, "expected a number of float range, found " + excerpt(value));
    else
      m_problems.add(pointer,
                     "expected a number, found " + kind_of(value) + " (" + excerpt(value) + ")");
  }

  // Second pass, part one: the classes on every object, with the companions the scene left out,
  // so that label references and button actions can be checked against any object.
  // "/objects/0/children/2": the pointer of an object from its place in the tree.
  std::string object_pointer(ObjectIndex index) const {
    // Built once from the top down, not as a string per level.
    std::vector<ObjectIndex> line{index};
    // A starting capacity only; a deeper object makes the vector grow.
    line.reserve(8);
    // Climbs from the object to its root, so the line is in reverse order. For the third child of
    // the first root it holds child, root, and the loop below reads it backwards: /objects, /0,
    // /children, /2.
    while (const std::optional<ObjectIndex> parent = m_document.objects[line.back()].parent)
      line.push_back(*parent);
    std::string pointer = "/objects";
    for (auto at = line.rbegin(); at != line.rend(); ++at) {
      if (at != line.rbegin()) pointer += "/children";
      pointer += '/';
      pointer += std::to_string(m_positions[*at]);
    }
    return pointer;
  }
  // Uses the place in the JSON array, which differs from the index in the entry's components once
  // a companion was inserted or a component refused.
  std::string component_pointer(ObjectIndex index, const ComponentSource& source) const {
    return child_pointer(object_pointer(index) + "/components", source.position);
  }

  // An object without a "components" key has a null list and simply carries none.
  void read_component_types(ObjectIndex index) {
    const Json* json = m_component_lists[index];
    if (json == nullptr) return;
    const std::string pointer = object_pointer(index) + "/components";
    if (!json->is_array()) {
      m_problems.add(pointer, "expected an array of components, found " + kind_of(*json));
      return;
    }
    // No object is added after the tree stage, so both references stay valid while the components
    // grow.
    ObjectEntry& entry = m_document.objects[index];
    std::vector<ComponentSource>& sources = m_sources[index];
    for (std::size_t i = 0; i < json->size(); ++i) {
      const std::string at = child_pointer(pointer, i);
      if (const ClassInfo* info = read_type((*json)[i], at)) {
        // A refused component goes into neither list. With [bad, good], the good one is component
        // 0 in both, while its source keeps position 1 for pointers.
        entry.components.push_back({info, {}});
        sources.push_back({&(*json)[i], i});
      }
    }
    add_companions(index, entry, sources);
  }

  const ClassInfo* read_type(const Json& json, const std::string& pointer) {
    if (!json.is_object()) {
      m_problems.add(pointer,
                     "expected a component object {\"type\", ...}, found " + kind_of(json));
      return nullptr;
    }
    const auto type = json.find("type");
    if (type == json.end() || !type->is_string()) {
      m_problems.add(type == json.end() ? pointer : pointer + "/type",
                     "a component needs a \"type\" (a class name)");
      return nullptr;
    }
    const std::string name = type->get<std::string>();
    if (const ClassInfo* info = m_registry->find(name)) return info;
    std::string hint;
    // The loop does not stop at a match, so of several similar names the last one is suggested.
    for (const auto& known : m_registry->classes()) {
      if (looks_like(name, known->name)) hint = " (did you mean \"" + known->name + "\"?)";
    }
    m_problems.add(pointer + "/type", "unknown component type \"" + name + "\"" + hint);
    return nullptr;
  }

  // Inserts each required class that the object does not carry yet. The search covers the whole
  // list, so a companion placed after its requester counts as present, and two components asking
  // for the same class get one between them.
  void add_companions(ObjectIndex index, ObjectEntry& entry,
                      std::vector<ComponentSource>& sources) {
    // Goes by index because the insert below invalidates iterators and references into the
    // components.
    for (std::size_t i = 0; i < entry.components.size(); ++i) {
      const std::string& companion = entry.components[i].info->companion;
      if (companion.empty()) continue;
      const bool present =
          std::any_of(entry.components.begin(), entry.components.end(),
                      [&](const ComponentEntry& c) { return c.info->name == companion; });
      if (present) continue;
      const ClassInfo* info = m_registry->find(companion);
      if (info == nullptr) {
        m_problems.add(component_pointer(index, sources[i]),
                       entry.components[i].info->name + " requires a " + companion +
                           ", which is not a registered class");
        continue;
      }
      // As the editor adds it: next to the component that asks for it, just before it.
      entry.components.insert(entry.components.begin() + static_cast<std::ptrdiff_t>(i),
                              {info, {}});
      // The blank source keeps the lists parallel; its null json later tells read_fields that
      // there is nothing to read.
      sources.insert(sources.begin() + static_cast<std::ptrdiff_t>(i), ComponentSource{});
      // The insert moved the requester one place on. With B requiring A, [B] becomes [A, B], i
      // steps from 0 to 1, which is B again, and the loop then goes past it.
      ++i;
    }
  }

  // Second pass, part two: every field value.
  void read_fields(ObjectIndex index) {
    ObjectEntry& entry = m_document.objects[index];
    FieldReader reader(*m_registry, *m_clips, m_outline, m_problems.file);
    for (std::size_t i = 0; i < entry.components.size(); ++i) {
      const ComponentSource& source = m_sources[index][i];
      // An added companion has no JSON, so its fields keep their construction values.
      if (source.json == nullptr) continue;
      ComponentEntry& component = entry.components[i];
      const std::string pointer = component_pointer(index, source);
      for (const auto& [key, value] : source.json->items()) {
        // Already consumed by read_type.
        if (key == "type") continue;
        const std::string at = child_pointer(pointer, key);
        const FieldInfo* field = find_editor_field(*component.info, key, at);
        if (field == nullptr) continue;
        // Null for such a field records no setting, so the build leaves the field alone. The test
        // follows the lookup, so null for an unknown or run-time field is still a problem; for
        // other fields, null goes to the reader like any value.
        if (value.is_null() && field->may_be_unset) continue;
        if (Result<FieldEntryValue> read = reader.read(*field, value, at))
          component.fields.push_back({field, *std::move(read)});
        else
          m_problems.add(std::move(read).take_problems());
      }
    }
  }

  // Returns the field only if a scene may set it. Otherwise it reports the problem itself, so the
  // caller just skips the key.
  const FieldInfo* find_editor_field(const ClassInfo& info, const std::string& key,
                                     const std::string& pointer) {
    const FieldInfo* field = info.find_field(key);
    if (field == nullptr) {
      std::string hint;
      for (const FieldInfo& known : info.fields) {
        // Run-time fields are not suggested, because the access check below would refuse them too.
        if (known.access == Access::editor && looks_like(key, known.name)) {
          hint = " (did you mean \"" + known.name + "\"?)";
        }
      }
      m_problems.add(pointer, info.name + " has no field \"" + key + "\"" + hint);
      return nullptr;
    }
    if (field->access != Access::editor) {
      m_problems.add(
          pointer, "\"" + key + "\" of " + info.name + " is run-time state; scenes cannot set it");
      return nullptr;
    }
    // build_scene calls assign on every setting without testing it, so a field that has none must
    // be stopped here.
    if (!field->assign) {
      m_problems.add(pointer, "\"" + key + "\" of " + info.name + " cannot be set in a scene");
      return nullptr;
    }
    return field;
  }

  const Registry* m_registry;
  ClipCache* m_clips;
  SceneDocument m_document;
  // Holds the address of m_document.objects, so a copied or moved parser would have an outline
  // that still looks into the old one.
  SceneOutline m_outline;
  ProblemList m_problems;
  // An insert or append on one side must be matched at the same index on the other, or fields
  // would be read from another component's JSON.
  std::vector<std::vector<ComponentSource>> m_sources;  // by object, parallel to its components
  std::vector<const Json*> m_component_lists;           // by object: its "components" array, if any
  std::vector<std::size_t> m_positions;                 // by object: its place in its parent's list
};

}  // namespace

// Each call makes its own parser, so calls share nothing here but the registry and the clip cache
// passed in.
Result<SceneDocument> parse_scene(std::string_view json_text, std::string_view file_name,
                                  const Registry& registry, ClipCache& clips) {
  return SceneParser(registry, clips, std::string(file_name)).run(json_text);
}

}  // namespace bv
