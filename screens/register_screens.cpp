/*
 * Adds the screen components to the registry through one type list, so that scenes holding them
 * can load.
 */
#include "screens/register_screens.h"

#include "core/registry.h"
#include "screens/navigation.h"
#include "screens/placeholder_components.h"
#include "screens/snap_scrolling.h"
#include "screens/titlescreen.h"

namespace bv {

void register_screens(Registry& registry) {
  add_all(registry, TypeList<SnapScrolling, ScrollRectScript, titlescreen, BackToHome, ChangeScene,
                             fulladd, PadButton, UIma>{});
}

}  // namespace bv
