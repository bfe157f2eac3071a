/*
 * Runs the app in the browser's canvas by joining a window host, overlays, a link opener and sound
 * to the session's services. On each animation frame the host handles the runtime first; audio
 * focus and the share sheet are then updated from the state that frame left. Notices go both to
 * the log and to a toast.
 */
#include "hosts/web/web_extension.h"

#include <array>
#include <chrono>

#include "hosts/app_keys.h"
#include "hosts/web/browser.h"
#include "hosts/window/window_services.h"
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

// The ad and share services must already be attached to the session. The members are set in their
// declared order: the notes are moved in before the overlays use them, and the window is attached
// before the overlays are built and added to it.
WebExtension::WebExtension(BorrowedServices borrowed)
    : m_runtime(&borrowed.runtime),
      m_share(&attached(borrowed.services.share)),
      m_urls_record(&borrowed.services.urls),
      m_notes(std::move(borrowed.notes)),
      m_host(attach_window(borrowed.services, borrowed.runtime, canvas_options(borrowed.screen))),
      m_overlays(borrowed.screen, attached(borrowed.services.ads), *m_share, m_notes) {
  m_overlays.add_to(m_host);
  m_host.set_key_handler([this](Key key) {
    return act_on_key(key, *m_share, [this](std::string text) { notice(std::move(text)); });
  });
  attach_opener(borrowed.services, std::make_unique<WebUrlOpener>(
                                       borrowed.runtime.settings().store_host,
                                       [](const std::string& url) { browser::open_tab(url); },
                                       [this](std::string shown, std::string detail) {
                                         m_notes("web: " + detail);
                                         m_overlays.toast().show(std::move(shown));
                                       }));
  m_audio = attach_sound_or_silence(borrowed.services, borrowed.runtime, {"web", m_notes, {}, {}});
  // Sound is optional: m_audio stays null when no device could be attached, so each use tests it
  // first.
  if (m_audio)
    m_notes("web: sound through WebAudio at " + std::to_string(m_audio->facts().frequency) +
            " Hz; it starts on the first touch");
  m_host.set_press_listener([this](std::uint64_t input_counter) {
    if (m_audio) m_audio->note_input(input_counter);
  });
}

std::span<const std::string_view> WebExtension::query_prefixes() const {
  // The array is static because the returned span only points to it and must stay valid after the
  // call.
  static constexpr std::array<std::string_view, 1> prefixes{"web."};
  return prefixes;
}

WebExtension::~WebExtension() {
  // The opener stays with the session's services; what it shows goes with this.
  m_urls_record->hand_on_to(nullptr);
}

void WebExtension::frame() {
  m_host.frame(*m_runtime);
  // A full-screen ad on screen holds the audio focus, as a phone gives it to a video ad.
  if (m_audio) m_audio->set_focus(!m_overlays.ad_holds_audio_focus());
  offer_ready_sheet();
}

// Called on each frame, it offers the newest sheet at most once, by remembering its index. With
// three sheets the index is 2; later frames stop at the comparison until a fourth sheet makes it
// 3.
void WebExtension::offer_ready_sheet() {
  if (!m_share->sheet_on_screen() || m_share->sheets().empty()) return;
  const std::size_t index = m_share->sheets().size() - 1;
  if (m_offered_sheet == index) return;
  const SharedSheet* sheet = m_share->sheet_showing();
  if (sheet == nullptr || !sheet->png.valid()) return;
  // A wait of zero only asks whether the PNG is done. Waiting longer would block the main loop; a
  // picture not ready now is tried again on the next frame.
  if (sheet->png.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  m_offered_sheet = index;
  browser::offer_png(sheet->png.get(), "beatvolt.png", sheet->text, sheet->url);
}

void WebExtension::notice(std::string text) {
  // The log line copies the text before the toast takes it by move.
  m_notes("web: " + text);
  m_overlays.toast().show(std::move(text));
}

std::optional<std::string> WebExtension::query(std::string_view name) const {
  if (name == "web.toast") return m_overlays.toast_text();
  if (name == "web.audio") {
    if (!m_audio) return "none";
    const AudioDeviceFacts facts = m_audio->facts();
    return std::to_string(facts.frequency) + " Hz, " + std::to_string(facts.buffer_frames) +
           "-frame buffers";
  }
  if (name == "web.share_preview") return std::string(m_overlays.share_preview_text());
  return std::nullopt;
}

}  // namespace bv
