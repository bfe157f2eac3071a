#pragma once
// Every live component of the scene, in tree order: an object's components, then its children's.
// For the tools that sample the whole scene (the recorder's closing expects, the timeline).
// Main loop only.
#include "core/scene_object.h"
#include "engine/world.h"

namespace bv {

template <class Visit>
void each_component(const SceneObject& object, Visit& visit) {
  if (object.is_destroyed()) return;
  for (const auto& component : object.components())
    if (!component->is_destroyed()) visit(*component);
  for (const auto& child : object.children()) each_component(*child, visit);
}

template <class Visit>
void each_component(const World& world, Visit& visit) {
  for (const auto& root : world.roots()) each_component(*root, visit);
}

}  // namespace bv
