#pragma once
// What the simulated services show over the scene at a screen point without a window, as their
// window overlays cover it: a full-screen ad or a rewarded video, a share sheet or the rating
// prompt cover the whole screen, a visible banner its strip at the bottom. Either service may be
// null. Main loop only.
#include <optional>
#include <string>

#include "core/math_types.h"
#include "core/services/screen.h"

namespace bv {

class SimAdNetwork;
class SimShareService;

// The name of what covers the point ("the rewarded video on screen"), or nothing.
std::optional<std::string> service_cover(const SimAdNetwork* network, const SimShareService* share,
                                         ScreenSize screen, Vec2 point);

}  // namespace bv
