// The scenario lines of the window and the inspector as `beatvolt run --script` takes them:
// checked, then, when the script is valid, run on SDL's dummy video driver in the window host
// on the shipped content, a few frames at most. A script that would write a file anywhere but
// the target's own folder (a path in a screenshot line) is only checked.
#include <SDL.h>

#include <memory>
#include <string>

#include "hosts/session_services.h"
#include "hosts/window/window_extension.h"
#include "tests/fuzz/content_archive.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

constexpr int frame_budget = 30;

// Window frames, as `run` drives them, until the budget is spent.
class WindowFrames final : public bv::FrameDriver, public bv::UserInput {
 public:
  explicit WindowFrames(bv::WindowExtension& window) : m_window(&window) {}
  void frame(float /*delta_seconds*/) override {
    if (m_left-- <= 0 || !m_window->frame()) throw bv::fuzz::FrameBudgetSpent{};
  }
  bv::UserInput& input() override { return *this; }
  std::optional<std::string> holding() const override {
    const bv::FrameTimeControl& time = m_window->host().time_control();
    if (!time.paused || time.steps > 0) return std::nullopt;
    return "paused";
  }
  bv::PointerGestures& gestures() override { return m_window->host().gestures(); }
  void press_key(bv::Key key) override { m_window->host().press_key(key); }

 private:
  bv::WindowExtension* m_window;
  int m_left = frame_budget;
};

bool writes_elsewhere(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (line.find("screenshot") != std::string_view::npos ||
        line.find("snapshot") != std::string_view::npos) {
      if (line.find('/') != std::string_view::npos || line.find("..") != std::string_view::npos)
        return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool drivers = [] {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // Files the lines write land in a folder of the target's own.
    static bv::fuzz::ContentArchive own_folder;
    std::filesystem::current_path(own_folder.unpack(""));
    return true;
  }();
  (void)drivers;
  const auto session = bv::fuzz::shipped_session();
  auto window = std::make_unique<bv::WindowExtension>(bv::BorrowedServices{
      session->runtime(), session->content().screen, session->services(), [](std::string_view) {}});
  bv::WindowExtension& screen = *window;
  screen.set_log(&session->log_record());
  session->add_extension(std::move(window));

  WindowFrames frames(screen);
  bv::ScenarioRunner runner(*session, frames, 1.0f / 60.0f, {});
  const std::string_view text = bv::fuzz::as_text(data, size);
  const bv::ScenarioRunner::CheckedScript script = runner.check(std::string(text), "fuzz.script");
  if (!script.valid || writes_elsewhere(text)) return 0;
  session->start(0);
  try {
    (void)runner.run(script);
  } catch (const bv::fuzz::FrameBudgetSpent&) {
    // More frames than a fuzzed run gets; what ran so far was checked.
  }
  return 0;
}
