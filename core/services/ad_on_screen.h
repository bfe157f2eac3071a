#pragma once
// The full-screen ad format the user sees, if any: what the ad network shows and what a host's
// overlay draws and acts on. A plain value: any thread.

namespace bv {

enum class AdOnScreen { none, fullscreen, rewarded };

}  // namespace bv
