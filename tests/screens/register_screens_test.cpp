// What scenes rely on in the registry: every class of the folder by its scene name, and the
// carousel's editor limits, which the loader enforces and the code does not.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/runtime.h"
#include "platform/registry.h"
#include "screens/register_screens.h"

namespace bv {
namespace {

// Looks up registered classes and their fields by the names scenes use, and compares kind, limits
// and heading with a table. Each test fills the registry of a fresh runtime, so nothing carries
// over between them. A field that is not found comes back as null, which the caller must check
// first.
const FieldInfo* field_of(const ClassInfo& info, std::string_view name) {
  for (const FieldInfo& field : info.fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

TEST(RegisterScreensTest, EveryClassIsKnownByItsSceneName) {
  Runtime runtime;
  register_screens(runtime.registry());
  for (std::string_view name : {"SnapScrolling", "ScrollRectScript", "titlescreen", "BackToHome",
                                "ChangeScene", "fulladd", "PadButton", "UIma"}) {
    EXPECT_NE(runtime.registry().find(name), nullptr) << name;
  }
}

TEST(RegisterScreensTest, EditorFieldsCarryTheirLimitsAndHeadings) {
  Runtime runtime;
  register_screens(runtime.registry());
  struct Row {
    std::string_view class_name;
    std::string_view field;
    FieldKind kind;
    std::optional<double> min;
    std::optional<double> max;
    std::string heading;
  };
  // An empty {} for min or max means the field must have no limit at all, since the optionals are
  // compared whole; an empty heading likewise means none. The panCount row, for example, demands
  // exactly 1 to 50.
  for (const Row& row : {
           Row{"SnapScrolling", "panCount", FieldKind::integer, 1, 50, "Controllers"},
           Row{"SnapScrolling", "panOffset", FieldKind::integer, 0, 500, ""},
           Row{"SnapScrolling", "panPrefab", FieldKind::object_ref, {}, {}, "Other Objects"},
           Row{"titlescreen", "tile_screen", FieldKind::object_ref, {}, {}, ""},
           Row{"BackToHome", "cat_select", FieldKind::object_ref, {}, {}, ""},
           Row{"PadButton", "clipToLoad", FieldKind::text, {}, {}, ""},  // private, yet editable
       }) {
    SCOPED_TRACE(std::string(row.class_name) + "." + std::string(row.field));
    const ClassInfo* info = runtime.registry().find(row.class_name);
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(info, nullptr);
    const FieldInfo* field = field_of(*info, row.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->access, Access::editor);
    EXPECT_EQ(field->kind, row.kind);
    EXPECT_EQ(field->min, row.min);
    EXPECT_EQ(field->max, row.max);
    EXPECT_EQ(field->heading, row.heading);
  }
}

}  // namespace
}  // namespace bv
