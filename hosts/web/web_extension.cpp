#include "hosts/web/web_extension.h"

#include <chrono>

#include "hosts/app_keys.h"
#include "hosts/web/browser.h"
#include "render/sdl_audio_output.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "sim/sim_url_opener.h"

namespace bv {
namespace {

WindowOptions canvas_options(ScreenSize screen) {
  WindowOptions options;
  options.screen = screen;
  options.paced_by_host = true;  // requestAnimationFrame paces the frames
  return options;
}

}  // namespace

WebExtension::WebExtension(Runtime& runtime, ScreenSize screen, SimAdNetwork& network,
                           SimShareService& share, SimUrlOpener& urls, LineSink notes)
    : m_runtime(&runtime),
      m_network(&network),
      m_share(&share),
      m_notes(std::move(notes)),
      m_host(canvas_options(screen)),
      m_preview(share, screen),
      m_ads(
          [this] {
            m_shown_ads = ad_view();
            return m_shown_ads;
          },
          [this](AdUserAction action) { act_on_ad(action); }),
      m_sheet([this] { return m_preview.card(); },
              [this] {
                if (auto problem = m_share->user_close()) m_notes("share sheet: " + *problem);
              }),
      m_prompt([this] { return prompt_view(); },
               [this](RatingPromptButton button) { answer_prompt(button); }),
      m_urls(
          runtime.settings().store_host, [](const std::string& url) { browser::open_tab(url); },
          [this](std::string shown, std::string detail) {
            m_notes("web: " + detail);
            m_toast.show(std::move(shown));
          }) {
  m_host.attach(runtime);
  m_host.add_overlay(m_ads);
  m_host.add_overlay(m_sheet);
  m_host.add_overlay(m_prompt);
  m_host.add_overlay(m_toast);
  // A notice keeps clear of the share sheet (its Close sits where a toast would).
  m_toast.set_keep_clear([this, screen]() -> std::optional<ScreenRect> {
    if (!m_share->sheet_on_screen()) return std::nullopt;
    return share_sheet_layout(screen).sheet;
  });
  m_host.set_key_handler([this](Key key) {
    return act_on_key(key, *m_share, [this](std::string text) { notice(std::move(text)); });
  });
  urls.hand_on_to(&m_urls);
  try {
    m_audio = std::make_unique<SdlAudioOutput>();
    runtime.set_audio_output(*m_audio);
    m_notes("web: sound through WebAudio at " + std::to_string(m_audio->facts().frequency) +
            " Hz; it starts on the first touch");
  } catch (const AudioUnavailable& error) {
    m_notes(std::string("web: ") + error.what() + "; the app plays silently");
  }
  m_host.set_press_listener([this](std::uint64_t input_counter) {
    if (m_audio) m_audio->note_input(input_counter);
  });
}

WebExtension::~WebExtension() = default;

void WebExtension::frame() {
  m_host.frame(*m_runtime);
  // A full-screen ad on screen holds the audio focus, as a phone gives it to a video ad.
  if (m_audio) m_audio->set_focus(m_shown_ads.showing == AdOnScreen::none);
  offer_ready_sheet();
}

void WebExtension::offer_ready_sheet() {
  if (!m_share->sheet_on_screen() || m_share->sheets().empty()) return;
  const std::size_t index = m_share->sheets().size() - 1;
  if (m_offered_sheet == index) return;
  const SharedSheet* sheet = m_share->sheet_showing();
  if (sheet == nullptr || !sheet->png.valid()) return;
  if (sheet->png.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  m_offered_sheet = index;
  browser::offer_png(sheet->png.get(), "beatvolt.png", sheet->text, sheet->url);
}

AdScreenView WebExtension::ad_view() const {
  const AdScreenGlance screen = m_network->glance();
  AdScreenView view;
  view.banner_visible = screen.banner_visible();
  view.banner = {screen.banner_size.width, screen.banner_size.height};
  view.showing = screen.showing;
  return view;
}

void WebExtension::act_on_ad(AdUserAction action) {
  std::optional<std::string> problem;
  switch (action) {
    case AdUserAction::reward:
      problem = m_network->user_reward();
      break;
    case AdUserAction::close:
      problem = m_network->user_close();
      break;
    case AdUserAction::leave:
      problem = m_network->user_leave();
      break;
  }
  if (problem) m_notes("ads: " + *problem);
}

std::optional<RatingPromptDialog> WebExtension::prompt_view() const {
  if (!m_share->prompt_on_screen() || m_share->prompts().empty()) return std::nullopt;
  const ShownPrompt& shown = m_share->prompts().back();
  const RatingPromptSettings& settings = m_share->rating_prompt_settings();
  return RatingPromptDialog{.title = shown.title,
                            .message = shown.message,
                            .rate_button = settings.rate_button,
                            .later_button = settings.later_button,
                            .never_button = settings.never_button};
}

void WebExtension::answer_prompt(RatingPromptButton button) {
  const PromptAnswer answer = button == RatingPromptButton::rate    ? PromptAnswer::rate
                              : button == RatingPromptButton::later ? PromptAnswer::later
                                                                    : PromptAnswer::never;
  if (auto problem = m_share->user_answer(answer)) m_notes("rating prompt: " + *problem);
}

void WebExtension::notice(std::string text) {
  m_notes("web: " + text);
  m_toast.show(std::move(text));
}

std::optional<std::string> WebExtension::query(std::string_view name) const {
  if (name == "web.toast") return m_toast.text().empty() ? "none" : m_toast.text();
  if (name == "web.audio") {
    if (!m_audio) return "none";
    const AudioDeviceFacts facts = m_audio->facts();
    return std::to_string(facts.frequency) + " Hz, " + std::to_string(facts.buffer_frames) +
           "-frame buffers";
  }
  if (name == "web.share_preview") {
    switch (m_preview.stage()) {
      case SharePreview::Stage::none:
        return "none";
      case SharePreview::Stage::waiting:
        return "waiting";
      case SharePreview::Stage::ready:
        return "ready";
    }
  }
  return std::nullopt;
}

}  // namespace bv
