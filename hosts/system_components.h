#pragma once
// The app's own component classes, added to a registry that already holds the engine's
// (a Runtime's registry does from its construction).
namespace bv {

class Registry;

void register_system_components(Registry& registry);

}  // namespace bv
