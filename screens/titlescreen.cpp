/*
 * Hides an object from a routine that waits first, started before_first_frame.
 */
#include "screens/titlescreen.h"

namespace bv {

void titlescreen::before_first_frame() {
  start_routine(Title());
}

Routine titlescreen::Title() {
  co_await wait_seconds(wait_seconds_before_hiding);
  tile_screen->set_active(false);
}

}  // namespace bv
