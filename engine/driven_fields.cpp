/*
 * Finds the bound part that sits on the same object as a component and tells what that part reads.
 * driver_of_command goes through driver_of_field, while driver_of_width looks for a BoundBar and
 * adds its clock or its maximum to the text. Each lookup gives nullopt when nothing drives what
 * was asked; driven_by_text turns a found driver into words.
 */
#include "engine/driven_fields.h"

#include <cstdio>

#include "core/label.h"
#include "engine/bound_parts.h"
#include "engine/ui_components.h"

namespace bv {
namespace {

template <class Part>
FieldDriver driver(const Part& part) {
  const SceneObject* source = part.source.get();
  // With no source the field names a service ("ads.rewarded").
  return {&part, source != nullptr ? source->path() + ":" + part.field : part.field, source};
}

}  // namespace

std::optional<FieldDriver> driver_of_field(const Component& component,
                                           std::string_view field_name) {
  const SceneObject& object = component.object();
  // Each part writes the first Label or Panel of its object only.
  if (field_name == "text" && object.find_component<Label>() == &component) {
    if (const BoundText* part = object.find_component<BoundText>()) return driver(*part);
  }
  if (field_name == "color" && object.find_component<Panel>() == &component) {
    if (const BoundColor* part = object.find_component<BoundColor>()) return driver(*part);
  }
  return std::nullopt;
}

std::optional<FieldDriver> driver_of_command(const Component& component,
                                             std::string_view command_name) {
  if (command_name == "SetText" && dynamic_cast<const Label*>(&component) != nullptr)
    return driver_of_field(component, "text");
  return std::nullopt;
}

std::optional<FieldDriver> driver_of_width(const SceneObject& object) {
  const BoundBar* part = object.find_component<BoundBar>();
  if (part == nullptr || object.rect_layout() == nullptr) return std::nullopt;
  // A bar with no field fills by time: 2.5 seconds gives "its own clock, full after 2.5 s". It
  // reads no object, so its source is null.
  if (part->field.empty() && part->seconds > 0.0f) {
    char clock[64];
    std::snprintf(clock, sizeof clock, "its own clock, full after %g s", part->seconds);
    return FieldDriver{part, clock, nullptr};
  }
  FieldDriver bar = driver(*part);
  // With maxField "maxHp", a bar reading "Player:Stats.hp" shows "Player:Stats.hp of maxHp".
  bar.reads += " of " + part->maxField;
  return bar;
}

std::string driven_by_text(const FieldDriver& driver) {
  return std::string(driver.part->class_info().name) + ", which shows " + driver.reads;
}

}  // namespace bv
