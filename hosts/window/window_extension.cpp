/*
 * Gives a session's borrowed services a desktop window with overlays, an inspector, sound and a
 * URL opener. Each frame() draws through the host, hands the frame's costs to the stats and the
 * inspector, then settles the audio focus and passes on errors. Script lines are checked by
 * parse_line(), which makes a command of them, and carried out by run(); query() reads state back.
 * What the user does in the overlays or the inspector reaches the observers as script lines, and
 * key presses reach them too.
 */
#include "hosts/window/window_extension.h"

#include <cmath>
#include <limits>

#include "core/limits.h"
#include "hosts/app_keys.h"
#include "hosts/heap_counter.h"
#include "hosts/window/window_services.h"
#include "image/image_scaling.h"
#include "image/png_encoder.h"
#include "render/sdl_audio_output.h"
#include "script/script_words.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "sim/sim_url_opener.h"

namespace bv {
namespace {

WindowOptions window_options(ScreenSize screen) {
  WindowOptions options;
  options.screen = screen;
  return options;
}

}  // namespace

WindowExtension::WindowExtension(BorrowedServices borrowed, LineSink library_log)
    : m_runtime(&borrowed.runtime),
      m_share(&attached(borrowed.services.share)),
      m_urls_record(&borrowed.services.urls),
      m_notes(std::move(borrowed.notes)),
      m_host(attach_window(borrowed.services, borrowed.runtime, window_options(borrowed.screen))),
      m_overlays(borrowed.screen, attached(borrowed.services.ads), *m_share, m_notes,
                 [this](const ServiceLine& line) { user_acted(line); }),
      m_inspector(borrowed.runtime, m_host, attached(borrowed.services.ads), *m_share),
      m_paused_sign([this] { return m_host.time_control().paused; }) {
  // The selected object's outline is part of the scene's picture: the services' overlays cover it.
  m_host.add_overlay(m_inspector);
  m_overlays.add_to(m_host);
  // Added last, so the sign is drawn over the services' layers.
  m_host.add_overlay(m_paused_sign);
  m_host.set_key_handler([this](Key key) { return on_key(key); });
  m_inspector.set_change_observer([this](const std::string& line) { user_acted(line); });
  attach_opener(borrowed.services,
                std::make_unique<DesktopUrlOpener>(
                    [this](const std::vector<std::string>& argv) { return m_programs.start(argv); },
                    [this](std::string shown, std::string detail) {
                      m_notes("beatvolt run: " + detail);
                      m_overlays.toast().show(std::move(shown));
                    }));
  // m_audio may be null when there is no sound, so each use of it tests first.
  m_audio = attach_sound_or_silence(
      borrowed.services, borrowed.runtime,
      {"beatvolt run", m_notes, std::move(library_log), "run with --log FILE"});
  m_host.set_press_listener([this](std::uint64_t input_counter) {
    if (m_audio) m_audio->note_input(input_counter);
  });
  // Comes at the end of the setup, so that rasterisations made before it do not count in the
  // stats.
  m_stats.reset(m_host.renderer().rasterisations());
}

WindowExtension::~WindowExtension() {
  // The opener stays with the session's services; what it shows and starts goes with this.
  m_urls_record->hand_on_to(nullptr);
}

bool WindowExtension::frame() {
  // These counters keep running, so the frame's share is the difference of two readings: 1200
  // rasterisations before and 1203 after make 3.
  const CpuTime start = CpuTime::now();
  const std::uint64_t allocations = heap_allocations();
  const std::uint64_t rasterisations = m_host.renderer().rasterisations();
  const bool open = m_host.frame(*m_runtime);
  if (open) {
    // Time and allocations are read before the stats and the inspector do their work, so that work
    // is not charged to the frame. A frame that finds the window closed is not counted.
    const CpuTime spent = CpuTime::now() - start;
    const std::uint64_t allocated = heap_allocations() - allocations;
    m_stats.add(spent, allocated);
    m_inspector.after_frame(
        {.interval_seconds = m_host.last_interval_seconds(),
         .cpu_seconds = static_cast<double>(spent.thread_ns) * 1e-9,
         .allocations = allocated,
         .rasterisations = m_host.renderer().rasterisations() - rasterisations});
  }
  // A full-screen ad on screen holds the audio focus, as a phone gives it to a video ad.
  m_app_has_audio_focus = !m_overlays.ad_holds_audio_focus();
  // Done after the host's frame, because the overlays answer from what the ad layer last drew.
  if (m_audio) {
    m_audio->set_focus(m_app_has_audio_focus);
    if (const std::optional<double> latency = m_audio->take_latency())
      m_stats.add_latency(*latency);
  }
  m_programs.collect_ended();
  for (const std::string& error : m_share->take_outbox_errors()) m_notes("share outbox: " + error);
  return open;
}

// Sends the line on as text to the `service` observers and, when it is about ads, also in its
// typed form to the `ad_user` ones. The inspector's changes exist only as text and go straight to
// the overload below.
void WindowExtension::user_acted(const ServiceLine& line) {
  user_acted(text_of(line));
  if (const AdsLine* ads = std::get_if<AdsLine>(&line)) {
    for (const UserObserver& observer : m_users)
      if (observer.ad_user) observer.ad_user(*ads);
  }
}

void WindowExtension::user_acted(const std::string& line) {
  // An observer may leave callbacks unset, and calling an empty std::function would throw, hence
  // the test.
  for (const UserObserver& observer : m_users)
    if (observer.service) observer.service(line);
}

void WindowExtension::notice(std::string text) {
  // The note is built before the text is moved into the toast; in the other order it would read a
  // moved-from string.
  m_notes("beatvolt run: " + text);
  m_overlays.toast().show(std::move(text));
}

bool WindowExtension::on_key(Key key) {
  // F1 is not used up here: the observers and act_on_key() see it as well, and the result is
  // act_on_key()'s alone.
  if (key == Key::f1) m_inspector.set_open(!m_inspector.is_open());
  for (const UserObserver& observer : m_users)
    if (observer.key) observer.key(key);
  return act_on_key(key, *m_share, [this](std::string text) { notice(std::move(text)); });
}

Result<std::shared_ptr<const ExtensionCommand>> WindowExtension::parse_line(
    const std::vector<std::string>& words) {
  // `words` must hold at least one word, as front() is not checked. An inspector line is checked
  // now, so a bad one is refused before it runs, but it stays plain words until run_line() reads
  // them.
  if (words.front() == "inspector") {
    if (Result<> checked = m_inspector.check_line(words); !checked) return checked.problem();
    return owned_command(*this, WindowLine{InspectorLine{words}});
  }
  Result<WindowLine> line = parse_window_line(words);
  if (!line) return line.problem();
  return owned_command(*this, *std::move(line));
}

LineOutcome WindowExtension::run(const WindowLine& line) {
  // One overload for each kind of line: std::visit does not compile if a kind added to WindowLine
  // has none here.
  struct Run {
    WindowExtension* window;
    LineOutcome operator()(const InspectorLine& inspector) const {
      return window->m_inspector.run_line(inspector.words);
    }
    LineOutcome operator()(const ScreenshotLine& shot) const {
      return window->screenshot(shot.file);
    }
    LineOutcome operator()(const SnapshotLine& shot) const {
      return window->snapshot(shot.file, shot.width);
    }
    LineOutcome operator()(const PointerLine& pointer) const {
      std::vector<Uint32> events;
      // Two tests cover the kinds: a press pushes only the down event, a release only the up
      // event, and any other kind both, in that order.
      if (pointer.kind != PointerLine::Kind::release) events.push_back(SDL_MOUSEBUTTONDOWN);
      if (pointer.kind != PointerLine::Kind::press) events.push_back(SDL_MOUSEBUTTONUP);
      return window->pointer(pointer.x, pointer.y, events);
    }
    LineOutcome operator()(const StatsLine& stats) const {
      const std::uint64_t rasterisations = window->m_host.renderer().rasterisations();
      if (!stats.reset) return window->m_stats.summary(rasterisations);
      window->m_stats.reset(rasterisations);
      return {};
    }
  };
  return std::visit(Run{this}, line);
}

// An unknown name gives nullopt, and names starting with "inspector." go to the inspector whole,
// prefix included.
std::optional<std::string> WindowExtension::query(std::string_view name) const {
  if (name.starts_with("inspector.")) return m_inspector.query(name);
  if (name == "window.frames") return std::to_string(m_stats.frames());
  if (name == "window.allocations") return std::to_string(m_stats.allocations());
  if (name == "window.rasterisations")
    return std::to_string(m_stats.rasterisations_since(m_host.renderer().rasterisations()));
  if (name == "window.share_preview") return std::string(m_overlays.share_preview_text());
  if (name == "window.toast") return m_overlays.toast_text();
  if (name == "window.audio_focus") return m_app_has_audio_focus ? "app" : "ad";
  if (name == "window.audio") {
    if (!m_audio) return "none";
    const AudioDeviceFacts facts = m_audio->facts();
    return std::to_string(facts.frequency) + " Hz, " + std::to_string(facts.buffer_frames) +
           "-frame buffers";
  }
  if (name == "window.lit") return std::to_string(m_host.renderer().lit_count());
  if (name == "window.voices") return std::to_string(m_audio ? m_audio->voices_playing() : 0);
  return std::nullopt;
}

LineOutcome WindowExtension::screenshot(const std::string& file) {
  // Saves what the app itself gets from the runtime's screen capture, whereas snapshot() asks the
  // host for its picture.
  const std::shared_ptr<const Image> image = m_runtime->screen_capture().capture();
  if (Result<> written = write_png_file(*image, file); !written) return written.problem();
  return {};
}

LineOutcome WindowExtension::snapshot(const std::string& file, std::optional<int> width) {
  std::unique_ptr<Image> image = m_host.snapshot(m_runtime->time());
  if (width && *width != image->width()) {
    // Keeps the proportions: a 1080x1920 image at width 540 becomes 1920 * 540 / 1080 = 960 tall.
    // The product is taken in double so that it cannot overflow an int, and a very flat image
    // still gets one row.
    const int height =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(image->height()) * *width /
                                                 image->width())));
    // The height follows from the image and not from the line alone, so it can be checked only
    // here, before memory for the scaled image is taken.
    if (height > largest_snapshot_side)
      return Problem::invalid("window-snapshot: WIDTH " + std::to_string(*width) + " makes the " +
                              std::to_string(image->width()) + "x" +
                              std::to_string(image->height()) + " window " +
                              std::to_string(height) + " pixels tall; at most " +
                              std::to_string(largest_snapshot_side));
    image = std::make_unique<Image>(scaled_image(*image, *width, height));
  }
  if (Result<> written = write_png_file(*image, file); !written) return written.problem();
  return {};
}

// Pushes mouse events into SDL's queue, so they take a real click's way through the tap and
// pump_events(); they act when the queue is next read, not on return. The point is given in window
// coordinates because SDL maps pushed mouse events to the logical size as it does real ones.
LineOutcome WindowExtension::pointer(float x, float y, const std::vector<Uint32>& events) {
  SDL_Renderer& renderer = m_host.window().renderer();
  const SDL_Point at = m_host.window().window_point({x, y});
  const int window_x = at.x;
  const int window_y = at.y;
  // SDL does that mapping only for events that carry the ID of the renderer's window.
  const Uint32 window = SDL_GetWindowID(SDL_RenderGetWindow(&renderer));
  for (const Uint32 type : events) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = window;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = window_x;
    event.button.y = window_y;
    // input_counter() works out the press's age from this stamp; left at 0, the press would seem
    // as old as SDL's whole run.
    event.button.timestamp = SDL_GetTicks();
    // Only a negative result is an error; 0 means that an event filter dropped the event.
    if (SDL_PushEvent(&event) < 0)
      return Problem::failed(std::string("window input: ") + SDL_GetError());
  }
  return {};
}

}  // namespace bv
