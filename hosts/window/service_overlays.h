#pragma once
// ServiceOverlays: the simulated services as a phone draws them over the app, for the desktop's
// window and the browser's canvas alike: the ad on screen, the share sheet with its image, the
// rating prompt, and a toast for the host's notices (kept clear of the share sheet, whose Close
// sits where a toast would). Taps on them act as the user: each action is done, then told to
// `user_acted` as the script line that does the same (`ads reward`, `share close`, `share prompt
// rate`); one the service refuses (a second tap on a Close that has gone, still drawn until the
// frame ends) is not told, only what the service answers back goes to `notes`.
// Lifetime: the services outlive it. Main loop only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/services/screen.h"
#include "engine/runtime.h"
#include "hosts/scenario_controls.h"
#include "hosts/window/window_share_preview.h"
#include "render/ad_overlay_layer.h"
#include "render/share_overlay_layers.h"
#include "render/toast_overlay.h"

namespace bv {

class SimAdNetwork;
class SimShareService;
class WindowHost;

class ServiceOverlays {
 public:
  using UserActed = std::function<void(const ServiceLine& line)>;

  ServiceOverlays(ScreenSize screen, SimAdNetwork& network, SimShareService& share, LineSink notes,
                  UserActed user_acted = {});
  ServiceOverlays(const ServiceOverlays&) = delete;
  ServiceOverlays& operator=(const ServiceOverlays&) = delete;

  // The layers in drawing order: the ad, the sheet, the prompt, the toast.
  void add_to(WindowHost& host);

  ToastLayer& toast() { return m_toast; }
  // Whether a full-screen ad was on screen when the ad layer last drew: it holds the audio focus,
  // as a phone gives it to a video ad.
  bool ad_holds_audio_focus() const { return m_shown_ads.showing != AdOnScreen::none; }
  // The `.toast` and `.share_preview` queries' values: the notice on screen or "none"; "none",
  // "waiting" or "ready".
  std::string toast_text() const;
  std::string_view share_preview_text() const;

 private:
  AdScreenView ad_view() const;
  void act_on_ad(AdUserAction action);
  std::optional<RatingPromptDialog> prompt_view() const;
  void answer_prompt(RatingPromptButton button);
  void acted(const ServiceLine& line) const;

  SimAdNetwork* m_network;
  SimShareService* m_share;
  LineSink m_notes;
  UserActed m_user_acted;
  SharePreview m_preview;
  AdOverlayLayer m_ads;
  ShareSheetLayer m_sheet;
  RatingPromptLayer m_prompt;
  ToastLayer m_toast;
  AdScreenView m_shown_ads;  // as the ad layer last drew them
};

}  // namespace bv
