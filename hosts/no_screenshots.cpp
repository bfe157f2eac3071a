#include "hosts/screenshot_extension.h"

namespace bv {

// Built without the window's libraries: no renderer, so `screenshot` lines are not available and
// captures are blank.
void attach_screenshots(AppSession& /*session*/) {}

}  // namespace bv
