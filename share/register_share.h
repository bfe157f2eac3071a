#pragma once
namespace bv {
class Registry;
// Adds every component class of this folder to the registry.
void register_share(Registry& registry);
}  // namespace bv
