// The window's program itself, or a build without the window: nothing to hand over.
#include "app/window_program.h"

namespace bv {

std::optional<ExitStatus> hand_to_window_program(int /*argc*/, char** /*argv*/,
                                                 bool /*content_given*/,
                                                 const std::string& /*content*/) {
  return std::nullopt;
}

}  // namespace bv
