#include "engine/ui_components.h"

#include "engine/bound_parts.h"

#include "platform/audio.h"
#include "platform/label.h"
#include "platform/registry.h"

namespace bv {

void register_engine_components(Registry& registry) {
  registry.add<Label>();
  registry.add<Panel>();
  registry.add<Button>();
  registry.add<AudioPlayer>();
  registry.add<ScrollView>();
  registry.add<BoundText>();
  registry.add<BoundBar>();
  registry.add<BoundColor>();
}

}  // namespace bv
