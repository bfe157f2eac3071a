/*
 * Copies checked content, then walks its scenes, objects and components to repoint class and field
 * pointers by name.
 */
#include "engine/content_rebind.h"

#include <cassert>

#include "core/registry.h"

namespace bv {

Content rebound_to(const Content& checked, const Registry& registry) {
  Content copy = checked;
  for (SceneDocument& scene : copy.scenes) {
    for (ObjectEntry& object : scene.objects) {
      for (ComponentEntry& component : object.components) {
        // The old entry supplies the name, so the registry `checked` was bound to must still be
        // alive.
        const ClassInfo* info = registry.find(component.info->name);
        assert(info != nullptr && "rebound_to: a class the registry lacks");
        for (FieldSetting& setting : component.fields) {
          setting.field = info->find_field(setting.field->name);
          assert(setting.field != nullptr && "rebound_to: a field the registry lacks");
        }
        component.info = info;
      }
    }
  }
  return copy;
}

}  // namespace bv
