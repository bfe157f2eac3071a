#pragma once
// SessionServices: the outside services of one session, owned by it and set up in one place:
// the simulated ad network and share service (attach_simulated_services), the screen capture (a
// headless host's offscreen or blank one, attach_screenshots; the window's as drawn), the
// phone's opening of links, which every session has, and a drawing host's own: its window, its
// sound device and the opener links are handed on to (hosts/window/window_services.h). Each is
// absent until a host attaches it. The scenario extensions that drive them, the window and the
// monkey borrow them by type.
//
// Order of destruction: the session destroys its runtime first, then its extensions, then these,
// in the reverse of their order here: the link record (it points at the opener), the opener, the
// sound device (with it SDL's audio), the capture (it reads the window's texture), the share
// service, the ad network, and last the window (its renderer, then SDL's video). So whatever
// needs SDL goes before SDL quits, and nothing outlives what it points at. Main loop only.
#include <cassert>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "core/audio.h"
#include "core/services/screen.h"
#include "core/services/url_opener.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "sim/sim_url_opener.h"

namespace bv {

class Runtime;

// The window a drawing host draws into, with the library it rests on; its type is the host's.
class HostWindow {
 public:
  virtual ~HostWindow() = default;
};

struct SessionServices {
  std::unique_ptr<HostWindow> window;  // first: destroyed last
  std::unique_ptr<SimAdNetwork> ads;
  std::unique_ptr<SimShareService> share;
  std::unique_ptr<ScreenCapture> capture;  // the runtime's
  std::unique_ptr<AudioOutput> audio;      // none: the runtime's silent stand-in plays
  std::unique_ptr<UrlOpener> opener;       // where `urls` hands links on to (desktop, browser)
  SimUrlOpener urls;
};

// What a host that draws the app (the desktop's window, the browser's canvas) borrows from its
// session: the runtime it drives, the screen it draws, the services (the simulated ones attached;
// it adds its own), and where its own remarks go (no sound, a link not opened). All of them
// outlive the host.
struct BorrowedServices {
  Runtime& runtime;
  ScreenSize screen;
  SessionServices& services;
  std::function<void(std::string_view)> notes;
};

// A service borrowed from the session, which attached it before (checked in debug builds).
template <class Service>
Service& attached(const std::unique_ptr<Service>& service) {
  assert(service != nullptr && "a host borrows a service before the session attached it");
  return *service;
}

}  // namespace bv
