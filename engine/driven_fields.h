#pragma once
// What the bound parts (engine/bound_parts.h) write after every frame on their own object:
// BoundText the text of the object's Label, BoundColor the colour of its Panel, BoundBar the
// object's width. An edit there lasts one frame, so the inspector shows such a field read-only and
// names what drives it. Main loop only.
#include <optional>
#include <string>
#include <string_view>

#include "core/component.h"
#include "core/scene_object.h"

namespace bv {

struct FieldDriver {
  const Component* part = nullptr;  // the bound part
  std::string reads;                // what it shows: "Player:AudioPlayer.playing", "ads.rewarded"
  const SceneObject* source = nullptr;  // the object it reads, when it reads one
};

// The part that drives `component`'s field `field_name`, if one does.
std::optional<FieldDriver> driver_of_field(const Component& component, std::string_view field_name);
// The part that drives the field a command of `component` writes (Label.SetText its text), if one
// does.
std::optional<FieldDriver> driver_of_command(const Component& component,
                                             std::string_view command_name);
// The part that drives the object's width (a BoundBar), if one does.
std::optional<FieldDriver> driver_of_width(const SceneObject& object);

// "BoundText, which shows Player:AudioPlayer.playing".
std::string driven_by_text(const FieldDriver& driver);

}  // namespace bv
