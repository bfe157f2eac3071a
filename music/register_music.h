#pragma once
namespace bv {
class Registry;
// Adds every component class of this folder to the registry.
void register_music(Registry& registry);
}  // namespace bv
