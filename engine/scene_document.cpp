#include "engine/scene_document.h"

#include "core/label.h"
#include "core/scene_object.h"
#include "engine/world.h"

namespace bv {
namespace {

// Turns a checked value into what FieldInfo::assign takes, now that the objects exist.
class ValueMaker {
 public:
  explicit ValueMaker(const std::vector<SceneObject*>& objects) : m_objects(&objects) {}

  // A kind whose entry is its value (it points at no object of the scene).
  template <class Value>
  requires(count_in<Value, FieldKinds> == 1) FieldValue operator()(const Value& value) const {
    return FieldValue(std::in_place_type<Value>, value);
  }
  FieldValue operator()(const ObjectLink& link) const { return ref_to(object(link.object)); }
  FieldValue operator()(const LabelLink& link) const {
    // Checked when the scene was read: the object carries a Label of this scene.
    return ref_to(*object(link.object).find_component<Label>());
  }
  FieldValue operator()(const std::vector<ActionEntry>& entries) const {
    std::vector<ButtonAction> actions;
    actions.reserve(entries.size());
    for (const ActionEntry& entry : entries) {
      actions.push_back({ref_to(object(entry.target)), entry.class_name, entry.command, entry.arg,
                         entry.set_active});
    }
    return actions;
  }

 private:
  SceneObject& object(ObjectIndex index) const { return *(*m_objects)[index]; }
  const std::vector<SceneObject*>* m_objects;
};

}  // namespace

std::size_t SceneDocument::component_count() const {
  std::size_t count = 0;
  for (const ObjectEntry& object : objects) count += object.components.size();
  return count;
}

void build_scene(const SceneDocument& document, World& world) {
  std::vector<SceneObject*> objects;
  objects.reserve(document.objects.size());
  std::vector<Component*> components;
  components.reserve(document.component_count());
  // Document order is creation order: an object's components, then its children.
  for (const ObjectEntry& entry : document.objects) {
    SceneObject* parent = entry.parent ? objects[*entry.parent] : nullptr;
    SceneObject& object = world.create_object(entry.name, parent, entry.active);
    if (entry.rect) object.set_rect_layout(entry.rect->size);
    const Vec2 position = entry.rect ? entry.rect->position : Vec2{};
    object.transform().local_position = {position.x, position.y, entry.z};
    objects.push_back(&object);
    for (const ComponentEntry& component : entry.components) {
      components.push_back(&world.create_component(object, *component.info));
    }
  }
  const ValueMaker make(objects);
  std::size_t next = 0;
  for (const ObjectEntry& entry : document.objects) {
    for (const ComponentEntry& component : entry.components) {
      Component& made = *components[next++];
      for (const FieldSetting& setting : component.fields) {
        setting.field->assign(made, std::visit(make, setting.value));
      }
    }
  }
  world.awaken(components);
}

}  // namespace bv
