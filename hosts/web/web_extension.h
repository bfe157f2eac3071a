#pragma once
// WebExtension: the app in the browser's canvas, as one extension of the session (as the
// desktop's window is), so it outlives the runtime's components. It makes the canvas's own
// services into the session's (hosts/window/window_services.h): a WindowHost drawn with
// SDL_Renderer on WebGL and paced by the page's animation frames, sound through SDL's WebAudio
// output with the desktop's mixing, and the browser's opener behind the phone's link record; and
// it draws the simulated services' overlays (ads, the share sheet, the rating prompt, a toast)
// with taps on them acting as the user. A share sheet whose PNG is ready is offered to the
// browser once (hosts/web/browser.h). F2 asks for the rating prompt, Esc is Back.
// Queries: web.audio (the device's rate and buffer, or none), web.toast (the notice on screen,
// or none), web.share_preview (none, waiting or ready). Main loop only.
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime.h"
#include "hosts/session_services.h"
#include "hosts/web/web_url_opener.h"
#include "hosts/window/service_overlays.h"
#include "hosts/window/window_host.h"
#include "script/line_record.h"
#include "script/scenario_extension.h"

namespace bv {

class SdlAudioOutput;

class WebExtension final : public ScenarioExtension {
 public:
  // Throws std::runtime_error when the canvas cannot be drawn on.
  explicit WebExtension(BorrowedServices services);
  ~WebExtension() override;

  // One animation frame: events, a step by the measured delta, drawing.
  void frame();

  std::span<const std::string_view> query_prefixes() const override;
  std::optional<std::string> query(std::string_view name) const override;
  std::string_view queries_help() const override { return "web.*"; }

 private:
  void notice(std::string text);
  void offer_ready_sheet();

  Runtime* m_runtime;
  SimShareService* m_share;
  SimUrlOpener* m_urls_record;
  LineSink m_notes;
  WindowHost& m_host;                 // the session's, as its sound and its opener are
  SdlAudioOutput* m_audio = nullptr;  // none: the runtime's silent stand-in plays
  ServiceOverlays m_overlays;
  std::optional<std::size_t> m_offered_sheet;  // the last sheet handed to the browser
};

}  // namespace bv
