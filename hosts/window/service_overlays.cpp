/*
 * Joins the simulated ad network and share service to the overlays on the phone screen. State
 * flows out through callbacks that read the services when called; the user's actions come back as
 * command lines for run_ads_line or run_share_line. A line that fails becomes a note, and one that
 * succeeds goes to the user-acted callback. The callbacks capture this object and reach the
 * services through its pointers, so the object must stay where it was built, and the services must
 * live as long as the callbacks can run.
 */
#include "hosts/window/service_overlays.h"

#include "hosts/window/window_host.h"
#include "render/share_overlays.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"

namespace bv {

ServiceOverlays::ServiceOverlays(ScreenSize screen, SimAdNetwork& network, SimShareService& share,
                                 LineSink notes, UserActed user_acted)
    : m_network(&network),
      m_share(&share),
      m_notes(std::move(notes)),
      m_user_acted(std::move(user_acted)),
      m_preview(share, screen),
      m_ads(
          [this] {
            m_shown_ads = ad_view();
            return m_shown_ads;
          },
          [this](AdUserAction action) { act_on_ad(action); }),
      m_sheet([this] { return m_preview.card(); },
              [this] {
                if (Result<std::string> done = run_share_line(*m_share, ShareClose{}); !done)
                  m_notes("share sheet: " + done.problem().what);
                else
                  acted(ShareClose{});
              }),
      m_prompt([this] { return prompt_view(); },
               [this](RatingPromptButton button) { answer_prompt(button); }) {
  // A callback, because the sheet comes and goes after construction. The screen size is copied, so
  // the layout stays that of the size given here.
  m_toast.set_keep_clear([this, screen]() -> std::optional<ScreenRect> {
    if (!m_share->sheet_on_screen()) return std::nullopt;
    return share_sheet_layout(screen).sheet;
  });
}

void ServiceOverlays::add_to(WindowHost& host) {
  host.add_overlay(m_ads);
  host.add_overlay(m_sheet);
  host.add_overlay(m_prompt);
  host.add_overlay(m_toast);
}

std::string ServiceOverlays::toast_text() const {
  return m_toast.text().empty() ? "none" : m_toast.text();
}

std::string_view ServiceOverlays::share_preview_text() const {
  // There is no default, so a compiler can warn when a new stage is not handled. ready leaves the
  // switch for the final return, which gives every path a value.
  switch (m_preview.stage()) {
    case SharePreview::Stage::none:
      return "none";
    case SharePreview::Stage::waiting:
      return "waiting";
    case SharePreview::Stage::ready:
      break;
  }
  return "ready";
}

AdScreenView ServiceOverlays::ad_view() const {
  const AdScreenGlance screen = m_network->glance();
  AdScreenView view;
  view.banner_visible = screen.banner_visible();
  view.banner = {screen.banner_size.width, screen.banner_size.height};
  view.showing = screen.showing;
  return view;
}

void ServiceOverlays::act_on_ad(AdUserAction action) {
  // Anything other than reward or close becomes leave, so a new action would need its own case
  // here.
  const AdsLine line = action == AdUserAction::reward  ? AdsLine{AdsReward{}}
                       : action == AdUserAction::close ? AdsLine{AdsClose{}}
                                                       : AdsLine{AdsLeave{}};
  if (Result<std::string> done = run_ads_line(*m_network, line); !done)
    m_notes("ads: " + done.problem().what);
  else
    acted(line);
}

std::optional<RatingPromptDialog> ServiceOverlays::prompt_view() const {
  // back() on an empty list is undefined, hence the second test. The newest prompt is taken to be
  // the one on screen.
  if (!m_share->prompt_on_screen() || m_share->prompts().empty()) return std::nullopt;
  // The title and message as they were when the prompt was built; the buttons from the settings.
  const ShownPrompt& shown = m_share->prompts().back();
  const RatingPromptSettings& settings = m_share->rating_prompt_settings();
  return RatingPromptDialog{.title = shown.title,
                            .message = shown.message,
                            .rate_button = settings.rate_button,
                            .later_button = settings.later_button,
                            .never_button = settings.never_button};
}

void ServiceOverlays::answer_prompt(RatingPromptButton button) {
  // As with ads, the last case catches the rest: any button but rate or later answers never.
  const PromptAnswer answer = button == RatingPromptButton::rate    ? PromptAnswer::rate
                              : button == RatingPromptButton::later ? PromptAnswer::later
                                                                    : PromptAnswer::never;
  const ShareLine line = AnswerPrompt{answer};
  if (Result<std::string> done = run_share_line(*m_share, line); !done)
    m_notes("rating prompt: " + done.problem().what);
  else
    acted(line);
}

void ServiceOverlays::acted(const ServiceLine& line) const {
  // The callback is optional, since calling an empty std::function throws. m_notes is called
  // without such a test and so must be set.
  if (m_user_acted) m_user_acted(line);
}

}  // namespace bv
