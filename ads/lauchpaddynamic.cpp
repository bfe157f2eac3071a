#include "ads/lauchpaddynamic.h"

#include <cstdint>

#include "ads/admanager.h"
#include "ads/cadence.h"

namespace bv {

void LauchpadDynamic::on_creation() {
  register_singleton(instance, *this);  // nothing follows: a second component is gone here
}

// Unlike backHome, this path neither asks whether an ad is loaded nor activates anything.
void LauchpadDynamic::on_deactivation() {
  const std::int32_t count = Admanager::counter;
  log(cadence_line(count));
  if (count == 2) {
    Admanager::instance->showfullscreenad();
    Admanager::counter = 0;
    return;
  }
  Admanager::counter = count + 1;
}

}  // namespace bv
