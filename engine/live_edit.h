#pragma once
// Live edits of a component's editor fields (the inspector): a value typed for one field is read
// as a scene file's value for it would be (the same checks of kind, limits and choices), then
// set through the field's own assign, so an edit is exactly a scene value. Flags, numbers, texts
// and colours only: references, clips and button actions are edited in the scene file.
// Main loop only; between frames or in a frame's input phase.
#include <string_view>

#include "core/class_info.h"
#include "core/registry.h"
#include "core/result.h"

namespace bv {

bool editable_in_place(const FieldInfo& field);

// `text` in the scenario language's value form: true/false, a number, a word, "#rrggbb", read as
// the field's value (without a component: a script is checked with it), or why it is none.
Result<FieldValue> field_value_from_text(const FieldInfo& field, std::string_view text,
                                         const Registry& registry);
// The same, set. Or why not.
Result<> set_field_from_text(Component& component, const FieldInfo& field, std::string_view text,
                             const Registry& registry);

}  // namespace bv
