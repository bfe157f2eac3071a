// The whole headless `play` loop against a hand-written loop on the same workload (docs/
// performance.md, "Headless play"): N CountdownTimers that write their label with two decimals
// every frame, plus a 50-panel SnapScrolling carousel that looks for its nearest panel every fixed
// step, in fixed 0.02 s frames. The play side goes through everything `beatvolt play` does: the
// host start (settings, content check), the headless services attached by the same call, the
// stepping driver and the scenario runner running a checked `frames 1000` line. The hand loop
// does the same arithmetic and text building over plain structs. Also: loading a scene of 10,000
// timer objects.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/math_types.h"
#include "core/number_format.h"
#include "hosts/app_session.h"
#include "hosts/headless_services.h"
#include "hosts/host_start.h"
#include "script/scenario_runner.h"

namespace bv {
namespace {

constexpr float frame_seconds = 0.02f;
constexpr int panel_count = 50;
constexpr int frames_per_iteration = 1000;

// A content folder with the workload, made once per timer count and removed at exit.
class Workload {
 public:
  explicit Workload(int timers)
      : m_folder(
            std::filesystem::temp_directory_path() /
            ("beatvolt-play-bench-" + std::to_string(::getpid()) + "-" + std::to_string(timers))) {
    std::filesystem::create_directories(m_folder / "scenes");
    std::ofstream(m_folder / "build.json") << R"({ "scenes": ["scenes/play.json"] })";
    std::ofstream scene(m_folder / "scenes/play.json");
    scene << R"({ "name": "Play", "objects": [
      { "name": "Templates", "children": [
        { "name": "Panel", "rect": [0, 0, 300, 200], "components": [ { "type": "Panel" } ] } ] },
      { "name": "Carousel", "rect": [0, 0, 1740, 240], "components": [
        { "type": "SnapScrolling", "panCount": )"
          << panel_count << R"(, "panOffset": 40, "panPrefab": "Templates/Panel" } ] },
      { "name": "Timers", "children": [)";
    for (int i = 0; i < timers; ++i) {
      scene << (i == 0 ? "" : ",") << R"({ "name": "T)" << i
            << R"(", "components": [ { "type": "Label" }, { "type": "CountdownTimer" } ] })";
    }
    scene << "] } ] }\n";
  }
  ~Workload() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  Workload(const Workload&) = delete;
  Workload& operator=(const Workload&) = delete;

  const std::filesystem::path& folder() const { return m_folder; }

 private:
  std::filesystem::path m_folder;
};

// What run_play sets up, in its order, for a script checked once and run per iteration.
class PlayRun {
 public:
  explicit PlayRun(const std::filesystem::path& content) {
    HostOptions options;
    options.content = content;
    options.delta_seconds = frame_seconds;
    options.script = "bench.script";
    m_host = start_host(options);
    if (!m_host) throw std::runtime_error("the workload does not start");
    AppSession& session = *m_host->session;
    attach_headless_services(session, m_host->config);
    m_frames = std::make_unique<SteppingDriver>(session.runtime());
    m_runner =
        std::make_unique<ScenarioRunner>(session, *m_frames, options.delta_seconds, complain);
    m_script = m_runner->check("frames " + std::to_string(frames_per_iteration) + "\n", "bench");
    if (!m_script.valid) throw std::runtime_error("the bench script does not check");
    session.start(options.scene);
    run();  // labels grow their buffers, the carousel is built
  }

  // Out of line, so that callgrind can count it: --toggle-collect='*PlayRun::run*'.
  [[gnu::noinline]] void run() {
    if (m_runner->run(m_script) != ExitStatus::held) throw std::runtime_error("the run failed");
  }

 private:
  std::unique_ptr<HostStart> m_host;
  std::unique_ptr<SteppingDriver> m_frames;
  std::unique_ptr<ScenarioRunner> m_runner;
  ScenarioRunner::CheckedScript m_script;
};

// The same frame written by hand: the clock and fixed steps, the carousel's nearest-panel search,
// and each timer's count down and label text.
class HandLoop {
 public:
  explicit HandLoop(int timers) : m_timers(static_cast<std::size_t>(timers)) {
    float x = 40.0f;
    for (int i = 1; i < panel_count; ++i, x += 340.0f) m_panels_x.push_back(-x);
    m_panels_x.insert(m_panels_x.begin(), 0.0f);
    run();
  }

  [[gnu::noinline]] void run() {  // --toggle-collect='*HandLoop::run*'
    for (int frame = 0; frame < frames_per_iteration; ++frame) step(frame_seconds);
  }

  int selected() const { return m_selected; }

 private:
  struct Timer {
    float timer = 5.0f;
    std::string text;
    std::string label;
  };

  void step(float delta) {
    m_time += static_cast<double>(delta);
    m_accumulator += static_cast<double>(delta);
    while (m_accumulator >= static_cast<double>(frame_seconds)) {
      m_accumulator -= static_cast<double>(frame_seconds);
      float best = std::numeric_limits<float>::max();
      for (std::size_t i = 0; i < m_panels_x.size(); ++i) {
        const float distance = std::abs(m_scroll_x - m_panels_x[i]);
        if (distance < best) {
          best = distance;
          m_selected = static_cast<int>(i);
        }
      }
    }
    for (Timer& timer : m_timers) {
      timer.timer -= delta;
      timer.text.clear();
      m_format.append_fixed(timer.text, timer.timer, 2);
      timer.label.assign(timer.text);
    }
  }

  NumberFormat m_format;
  std::vector<Timer> m_timers;
  std::vector<float> m_panels_x;
  float m_scroll_x = 0.0f;
  int m_selected = 0;
  double m_time = 0.0;
  double m_accumulator = 0.0;
};

const Workload& workload(int timers) {
  static std::map<int, std::unique_ptr<Workload>> made;
  auto& slot = made[timers];
  if (!slot) slot = std::make_unique<Workload>(timers);
  return *slot;
}

void per_frame(benchmark::State& state) {
  state.counters["frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * frames_per_iteration,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlayRunner(benchmark::State& state) {
  PlayRun play(workload(static_cast<int>(state.range(0))).folder());
  for (auto _ : state) play.run();
  per_frame(state);
}
BENCHMARK(BM_PlayRunner)->ArgName("timers")->Arg(1)->Arg(31)->Arg(1000)->Arg(10000);

void BM_HandLoop(benchmark::State& state) {
  HandLoop hand(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    hand.run();
    benchmark::DoNotOptimize(hand.selected());
  }
  per_frame(state);
}
BENCHMARK(BM_HandLoop)->ArgName("timers")->Arg(1)->Arg(31)->Arg(1000)->Arg(10000);

// From a checked content folder on disk to the first frame's state: the host start (settings,
// reading and checking the scene) and building it into the runtime.
void BM_LoadScene(benchmark::State& state) {
  const Workload& folder = workload(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HostOptions options;
    options.content = folder.folder();
    std::unique_ptr<HostStart> host = start_host(options);
    if (!host || !host->session->start(0)) state.SkipWithError("the workload does not load");
    benchmark::DoNotOptimize(host);
  }
}
BENCHMARK(BM_LoadScene)->ArgName("objects")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bv

BENCHMARK_MAIN();
