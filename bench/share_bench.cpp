// The frame in which a share press captures the screen (docs/performance.md, "Share press
// frame"): the shipped song list, headless with the offscreen capture, on the main loop. The
// press frame draws the scene offscreen into a kept image and hands that image itself to the
// share service, whose worker encodes the PNG; the encoding is waited for outside the timing, and
// the sheet closed, before the next press. A steady frame of the same scene is the baseline, and
// the capture alone shows how much of the press frame is drawing and reading the screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "engine/ui_components.h"
#include "hosts/app_session.h"
#include "hosts/headless_services.h"
#include "hosts/sim_extensions.h"
#include "sim/sim_share_service.h"

namespace bv {
namespace {

constexpr float frame_seconds = 1.0f / 60.0f;

class SongList {
 public:
  SongList()
      : m_session(
            HostConfig{default_settings(), NumberFormat{}}, 0.02f, [](std::string_view) {},
            [](std::string_view) {}) {
    const Result<Content>& load =
        m_session.load_content(std::filesystem::path(BEATVOLT_SOURCE_DIR) / "content");
    if (!load.ok()) throw std::runtime_error("the shipped content does not load");
    attach_headless_services(m_session, HostConfig{default_settings(), NumberFormat{}});
    m_session.start(0);
    for (int i = 0; i < 180; ++i) step();  // past the title screen
    m_share = m_session.services().share.get();
    SceneObject* button = m_session.runtime().world().find("SongList/Toolbar/Share");
    if (m_share == nullptr || button == nullptr || button->find_component<Button>() == nullptr)
      throw std::runtime_error("no share button on the song list");
    m_share_button = button->find_component<Button>();
  }

  void step() { m_session.runtime().step(frame_seconds); }
  void capture() { benchmark::DoNotOptimize(m_session.runtime().screen_capture().capture()); }

  void press_share() { m_session.runtime().press(*m_share_button); }
  SimShareService& share() { return *m_share; }

 private:
  AppSession m_session;
  SimShareService* m_share = nullptr;
  Button* m_share_button = nullptr;
};

double seconds_of(void (SongList::*what)(), SongList& list) {
  const auto start = std::chrono::steady_clock::now();
  (list.*what)();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SteadyFrame(benchmark::State& state) {
  SongList list;
  for (auto _ : state) state.SetIterationTime(seconds_of(&SongList::step, list));
}
BENCHMARK(BM_SteadyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Capture(benchmark::State& state) {
  SongList list;
  for (auto _ : state) state.SetIterationTime(seconds_of(&SongList::capture, list));
}
BENCHMARK(BM_Capture)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SharePressFrame(benchmark::State& state) {
  SongList list;
  for (auto _ : state) {
    list.press_share();
    state.SetIterationTime(seconds_of(&SongList::step, list));
    const SharedSheet& sheet = list.share().sheets().back();
    if (!sheet.png.valid() || sheet.png.get().empty()) state.SkipWithError("no PNG was made");
    (void)list.share().user_close();
    list.step();
  }
  state.counters["sheets"] = static_cast<double>(list.share().sheets().size());
}
BENCHMARK(BM_SharePressFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bv

BENCHMARK_MAIN();
