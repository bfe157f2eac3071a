#pragma once
// WindowExtension: the app in a desktop window, as one extension of the session, so it outlives
// the runtime's components. It makes the window's own services into the session's
// (hosts/window/window_services.h): a WindowHost (the runtime's input and drawing) with the
// window's capture (a share captures the scene as drawn, without overlays), real sound when a
// sound device opens, and the desktop's opener behind the phone's link record
// (hosts/window/window_url_opener.h); and it draws the simulated services' overlays (ads, the
// share sheet, the rating prompt, a toast) with taps on them acting as the user
// (render/toast_overlay.h). F2 asks the share service to show its rating prompt.
//
// Script lines, in the window only:
//   screenshot FILE              the scene as drawn at the end of the last frame (as in `play`)
//   window-snapshot FILE [WIDTH] the whole window as last drawn, overlays included, as PNG;
//                                scaled down to WIDTH pixels across (proportions kept)
//   window-tap X Y               a tap at that screen point, through the window's own input, in
//                                the next frame
//   window-press X Y             the pointer goes down there (and stays: the button stays lit)
//   window-release X Y           the pointer lifts there
//   window-stats reset|print     start measuring frames / print their median CPU time and the
//                                text rasterised since the reset
//   inspector ...                the inspector's actions (hosts/window/inspector.h,
//   docs/inspector.md)
// Queries: window.frames, window.rasterisations and window.allocations (since the last reset),
// window.toast (the notice on screen, or none), window.share_preview (none, waiting or ready: the
// sheet on screen is drawn with its image), window.audio_focus (app, or ad while a full-screen
// ad holds it and the app's sound is silent), window.audio (the device's rate and buffer, or
// none), window.lit (buttons lit by a pointer now or fading), window.voices (sounds on the device
// now); the inspector's inspector.*. The sound library's own lines go to `library_log` when one
// is given (the log file), never to the terminal. Main loop only.
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "hosts/screen_lines.h"
#include "hosts/session_services.h"
#include "hosts/window/inspector.h"
#include "hosts/window/paused_sign.h"
#include "hosts/window/service_overlays.h"
#include "hosts/window/window_frame_stats.h"
#include "hosts/window/window_host.h"
#include "hosts/window/window_programs.h"
#include "hosts/window/window_url_opener.h"
#include "script/line_record.h"
#include "script/scenario_extension.h"

namespace bv {

class SdlAudioOutput;

class WindowExtension final : public ScenarioExtension {
 public:
  // Throws
  // DisplayUnavailable when there is no display, std::runtime_error when the window cannot be
  // made.
  explicit WindowExtension(BorrowedServices services, LineSink library_log = {});
  ~WindowExtension() override;

  // One real-time frame: events, a step by the measured delta, drawing. False, and no step, once
  // the user closed the window.
  bool frame();

  std::span<const ScriptVerb> verbs() const override { return screenshot_and_window_verbs(); }
  Result<std::shared_ptr<const ExtensionCommand>> parse_line(
      const std::vector<std::string>& words) override;
  LineOutcome run(const WindowLine& line);
  std::span<const std::string_view> query_prefixes() const override {
    return window_query_prefixes();
  }
  std::optional<std::string> query(std::string_view name) const override;
  std::string_view queries_help() const override { return "window.*, inspector.*"; }

  WindowHost& host() { return m_host; }

  // Hears the user's actions on the services' overlays ("ads reward", "ads close", "ads leave",
  // "share close", "share prompt rate") and in the inspector (as the lines that do the same:
  // "activate PATH", "call PATH Class.Method ARG", "ads fill off"), and keys, as they are taken
  // (a recorder, a timeline).
  struct UserObserver {
    std::function<void(const std::string& line)> service;
    std::function<void(Key key)> key;
    std::function<void(const AdsLine& line)> ad_user;  // the overlay's answers only
  };
  void add_user_observer(UserObserver observer) { m_users.push_back(std::move(observer)); }
  Inspector& inspector() { return m_inspector; }
  // The log the inspector shows.
  void set_log(const LineRecord* log) { m_inspector.set_log(log); }

 private:
  void notice(std::string text);
  bool on_key(Key key);
  void user_acted(const std::string& line);
  void user_acted(const ServiceLine& line);
  LineOutcome screenshot(const std::string& file);
  LineOutcome snapshot(const std::string& file, std::optional<int> width);
  LineOutcome pointer(float x, float y, const std::vector<Uint32>& events);

  Runtime* m_runtime;
  SimShareService* m_share;
  SimUrlOpener* m_urls_record;
  LineSink m_notes;
  WindowHost& m_host;                 // the session's, as its sound and its opener are
  SdlAudioOutput* m_audio = nullptr;  // none: the runtime's silent stand-in plays
  ServiceOverlays m_overlays;
  DesktopPrograms m_programs;
  FrameStats m_stats;
  std::vector<UserObserver> m_users;
  Inspector m_inspector;  // its ImGui goes before the window's renderer, the session's
  PausedSign m_paused_sign;
  bool m_app_has_audio_focus = true;
};

}  // namespace bv
