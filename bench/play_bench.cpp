// Frames of `play` against a true limit (docs/performance.md, "Headless play"). Two workloads,
// each beside a 50-panel SnapScrolling carousel that looks for its nearest panel every fixed step,
// in fixed 0.02 s frames: N CountdownTimers writing two decimals every frame ("seconds"), and the
// 31 classes of the countdown family showing their time once a second ("family"). Each runs four
// ways: `play` (the host start, the headless services, the stepping driver and the scenario runner
// playing a checked `frames 1000` line), the runtime stepped alone, a plain engine (heap-allocated
// components, virtual calls, the engine's formatter) and the limit: the simplest hand-written loop
// with byte-identical labels and its own integer formatting (checked against `play`'s labels
// before anything is timed). Also: loading a scene of 10,000 timer objects.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/label.h"
#include "core/math_types.h"
#include "core/number_format.h"
#include "core/scene_object.h"
#include "engine/runtime.h"
#include "hosts/app_session.h"
#include "hosts/headless_services.h"
#include "hosts/host_start.h"
#include "script/scenario_runner.h"

namespace bv {
namespace {

constexpr float frame_seconds = 0.02f;
constexpr int panel_count = 50;
constexpr int frames_per_iteration = 1000;

constexpr int family_size = 31;
// The workloads: N CountdownTimers writing two decimals every frame ("seconds"), or the 31
// classes of the countdown family, each showing its time once a second and kept running past
// zero (its Myself is a card beside it, not its own object) ("family"); both beside the carousel.
enum class Kind { seconds, family };

const char* family_class(int n) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (int i = 1; i <= 29; ++i) all.push_back("c" + std::to_string(i));
    all.push_back("Countdowntimer");
    all.push_back("CountdownScript");
    return all;
  }();
  return names[static_cast<std::size_t>(n)].c_str();
}

// The path of timer i's label in a workload's scene.
std::string label_path(Kind kind, int i) {
  if (kind == Kind::seconds) return "Timers/T" + std::to_string(i);
  return "Songs/Song" + std::to_string(i) + "/Timer/Text";
}

// A content folder with the workload, made once per timer count and removed at exit.
class Workload {
 public:
  explicit Workload(int timers, Kind kind = Kind::seconds)
      : m_folder(std::filesystem::temp_directory_path() /
                 ("beatvolt-play-bench-" + std::to_string(::getpid()) + "-" +
                  (kind == Kind::family ? "family" : std::to_string(timers)))) {
    std::filesystem::create_directories(m_folder / "scenes");
    std::ofstream(m_folder / "build.json") << R"({ "scenes": ["scenes/play.json"] })";
    std::ofstream scene(m_folder / "scenes/play.json");
    scene << R"({ "name": "Play", "objects": [
      { "name": "Templates", "children": [
        { "name": "Panel", "rect": [0, 0, 300, 200], "components": [ { "type": "Panel" } ] } ] },
      { "name": "Carousel", "rect": [0, 0, 1740, 240], "components": [
        { "type": "SnapScrolling", "panCount": )"
          << panel_count << R"(, "panOffset": 40, "panPrefab": "Templates/Panel" } ] },
      { "name": )"
          << (kind == Kind::family ? R"("Songs")" : R"("Timers")") << R"(, "children": [)";
    for (int i = 0; i < timers; ++i) {
      scene << (i == 0 ? "" : ",");
      if (kind == Kind::seconds) {
        scene << R"({ "name": "T)" << i
              << R"(", "components": [ { "type": "Label" }, { "type": "CountdownTimer" } ] })";
        continue;
      }
      const std::string song = "Songs/Song" + std::to_string(i);
      scene << R"({ "name": "Song)" << i << R"(", "children": [
        { "name": "Lock", "active": false, "components": [ { "type": "Label" } ] },
        { "name": "Card" },
        { "name": "Timer", "components": [ { "type": ")"
            << family_class(i) << R"(", "timerText": ")" << song << R"(/Timer/Text", "Myself": ")"
            << song << R"(/Card", "Playvide_bu": ")" << song << R"(/Lock" } ],
          "children": [ { "name": "Text", "components": [ { "type": "Label" } ] } ] } ] })";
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
  // `runner`: through the scenario runner as `play` does; else the runtime stepped alone.
  explicit PlayRun(const std::filesystem::path& content, bool runner = true)
      : m_use_runner(runner) {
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
    m_runtime = &session.runtime();
    run();  // labels grow their buffers, the carousel is built
  }

  // Out of line, so that callgrind can count it: --toggle-collect='*PlayRun::run*'.
  [[gnu::noinline]] void run() {
    if (!m_use_runner) {
      for (int frame = 0; frame < frames_per_iteration; ++frame) m_runtime->step(frame_seconds);
      return;
    }
    if (m_runner->run(m_script) != ExitStatus::held) throw std::runtime_error("the run failed");
  }

  std::vector<std::string> labels(Kind kind, int timers) {
    std::vector<std::string> texts;
    for (int i = 0; i < timers; ++i) {
      const SceneObject* object = m_runtime->world().find(label_path(kind, i));
      const Label* label = object != nullptr ? object->find_component<Label>() : nullptr;
      texts.push_back(label != nullptr ? label->get_text() : "(no label)");
    }
    return texts;
  }

 private:
  bool m_use_runner;
  Runtime* m_runtime = nullptr;
  std::unique_ptr<HostStart> m_host;
  std::unique_ptr<SteppingDriver> m_frames;
  std::unique_ptr<ScenarioRunner> m_runner;
  ScenarioRunner::CheckedScript m_script;
};

// --- The true limit: the simplest hand-written frame with byte-identical labels ---

// The formatter's two roundings (to 7 significant digits, then to `decimals` places, halves away
// from zero) as one rounding of the magnitude in units of 10^-decimals, whose threshold the first
// rounding moves down by half its own unit. Exact for the magnitudes these workloads reach
// (below 10^5); the benches check the labels against the engine's before they time anything.
std::int64_t rounded_units(float value, int decimals) {
  static constexpr double powers[] = {1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2,
                                      1e-1, 1e0,  1e1,  1e2,  1e3,  1e4};
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude >= 1e5) throw std::runtime_error("hand formatting: out of the workload's range");
  const double scaled = magnitude * (decimals == 2 ? 100.0 : 1.0);
  const double whole = std::floor(scaled);
  int exponent = -9;  // of the leading digit
  while (exponent < 4 && magnitude >= powers[exponent + 9]) ++exponent;
  const int first_place = exponent - 6 + decimals;  // in units of 10^-decimals
  const double threshold =
      (first_place >= 0 || first_place < -8) ? 0.5 : 0.5 - 0.5 * powers[first_place + 8];
  return static_cast<std::int64_t>(whole) + (scaled - whole >= threshold ? 1 : 0);
}

void append_digits(std::string& out, std::int64_t n, int min_digits) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  for (int i = count; i < min_digits; ++i) out += '0';
  while (count > 0) out += digits[--count];
}

void hand_whole(std::string& out, float value, int min_digits) {
  const std::int64_t n = rounded_units(value, 0);
  if (n != 0 && std::signbit(value)) out += '-';
  append_digits(out, n, min_digits);
}

void hand_fixed2(std::string& out, float value) {
  const std::int64_t n = rounded_units(value, 2);
  if (n != 0 && std::signbit(value)) out += '-';
  append_digits(out, n / 100, 1);
  out += '.';
  append_digits(out, n % 100, 2);
}

// The frame's clock and the carousel's nearest-panel search, as the engine does them.
class HandClock {
 public:
  HandClock() {
    float x = 40.0f;
    for (int i = 1; i < panel_count; ++i, x += 340.0f) m_panels_x.push_back(-x);
    m_panels_x.insert(m_panels_x.begin(), 0.0f);
  }
  void advance(float delta) {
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
  }
  int selected() const { return m_selected; }

 private:
  std::vector<float> m_panels_x;
  float m_scroll_x = 0.0f;
  int m_selected = 0;
  double m_time = 0.0;
  double m_accumulator = 0.0;
};

// The seconds workload by hand, with its own two-decimal formatting.
class LimitSeconds {
 public:
  explicit LimitSeconds(int timers) : m_timers(static_cast<std::size_t>(timers)) { run(); }
  [[gnu::noinline]] void run() {  // --toggle-collect='*LimitSeconds::run*'
    for (int frame = 0; frame < frames_per_iteration; ++frame) {
      m_clock.advance(frame_seconds);
      for (Timer& timer : m_timers) {
        timer.timer -= frame_seconds;
        timer.label.clear();
        hand_fixed2(timer.label, timer.timer);
      }
    }
  }
  int selected() const { return m_clock.selected(); }
  std::vector<std::string> labels() const {
    std::vector<std::string> texts;
    for (const Timer& timer : m_timers) texts.push_back(timer.label);
    return texts;
  }

 private:
  struct Timer {
    float timer = 5.0f;
    std::string label;
  };
  HandClock m_clock;
  std::vector<Timer> m_timers;
};

// The family workload by hand: each countdown's once-a-second display with its own formatting.
class LimitFamily {
 public:
  LimitFamily() : m_timers(family_size) { run(); }
  [[gnu::noinline]] void run() {  // --toggle-collect='*LimitFamily::run*'
    for (int frame = 0; frame < frames_per_iteration; ++frame) {
      m_clock.advance(frame_seconds);
      for (Timer& t : m_timers) {
        t.elapsed += frame_seconds;
        if (t.elapsed >= 1.0f) {
          t.elapsed = std::fmod(t.elapsed, 1.0f);
          t.time -= frame_seconds;
          t.label.assign("Time Left: ");
          hand_whole(t.label, std::floor(t.time / 60.0f), 2);
          t.label += ':';
          hand_whole(t.label, std::fmod(t.time, 60.0f), 2);
          t.label += ':';
          hand_whole(t.label, std::fmod(t.time * 100.0f, 100.0f), 3);
        }
        t.time -= frame_seconds;
        if (t.time <= 0.0f) {
          t.card_active = false;
          t.lock_active = true;
        }
      }
    }
  }
  int selected() const { return m_clock.selected(); }
  std::vector<std::string> labels() const {
    std::vector<std::string> texts;
    for (const Timer& timer : m_timers) texts.push_back(timer.label);
    return texts;
  }

 private:
  struct Timer {
    float elapsed = 0.0f;
    float time = 60.0f;
    std::string label = "Time Left: 20:00:000";
    bool card_active = true;
    bool lock_active = false;
  };
  HandClock m_clock;
  std::vector<Timer> m_timers;
};

// --- A plain engine: heap-allocated components, virtual calls, the engine's own formatter ---

class PlainEngine {
 public:
  struct Object {
    bool active = true;
    std::string label;
  };
  class Part {
   public:
    explicit Part(Object& object) : m_object(&object) {}
    virtual ~Part() = default;
    virtual void every_frame(float) {}
    virtual void fixed_step() {}
    bool active() const { return m_object->active; }

   protected:
    Object* m_object;
  };

  PlainEngine(Kind kind, int timers) {
    m_objects.reserve(static_cast<std::size_t>(timers) * 3 + 1);
    Object& carousel = object();
    add_fixed(std::make_unique<Carousel>(carousel));
    for (int i = 0; i < timers; ++i) {
      Object& text = object();
      if (kind == Kind::seconds) {
        add_frame(std::make_unique<SecondsTimer>(text, m_format));
        continue;
      }
      Object& card = object();
      Object& lock = object();
      lock.active = false;
      text.label = "Time Left: 20:00:000";
      add_frame(std::make_unique<Countdown>(text, card, lock, m_format));
    }
    run();
  }

  [[gnu::noinline]] void run() {  // --toggle-collect='*PlainEngine::run*'
    for (int frame = 0; frame < frames_per_iteration; ++frame) {
      m_accumulator += static_cast<double>(frame_seconds);
      while (m_accumulator >= static_cast<double>(frame_seconds)) {
        m_accumulator -= static_cast<double>(frame_seconds);
        for (Part* part : m_fixed)
          if (part->active()) part->fixed_step();
      }
      for (Part* part : m_frame)
        if (part->active()) part->every_frame(frame_seconds);
    }
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> texts;
    for (const Part* part : m_frame) texts.push_back(static_cast<const Shows*>(part)->shown());
    return texts;
  }

 private:
  class Shows : public Part {
   public:
    using Part::Part;
    const std::string& shown() const { return m_object->label; }
  };
  class SecondsTimer final : public Shows {
   public:
    SecondsTimer(Object& text, const NumberFormat& format) : Shows(text), m_format(&format) {}
    void every_frame(float delta) override {
      m_timer -= delta;
      m_text.clear();
      m_format->append_fixed(m_text, m_timer, 2);
      m_object->label.assign(m_text);
    }

   private:
    const NumberFormat* m_format;
    float m_timer = 5.0f;
    std::string m_text;
  };
  class Countdown final : public Shows {
   public:
    Countdown(Object& text, Object& card, Object& lock, const NumberFormat& format)
        : Shows(text), m_card(&card), m_lock(&lock), m_format(&format) {}
    void every_frame(float delta) override {
      m_elapsed += delta;
      if (m_elapsed >= 1.0f) {
        m_elapsed = std::fmod(m_elapsed, 1.0f);
        m_time -= delta;
        m_text.assign("Time Left: ");
        m_format->append_whole(m_text, std::floor(m_time / 60.0f), 2);
        m_text += ':';
        m_format->append_whole(m_text, std::fmod(m_time, 60.0f), 2);
        m_text += ':';
        m_format->append_whole(m_text, std::fmod(m_time * 100.0f, 100.0f), 3);
        m_object->label.assign(m_text);
      }
      m_time -= delta;
      if (m_time <= 0.0f) {
        m_card->active = false;
        m_lock->active = true;
      }
    }

   private:
    Object* m_card;
    Object* m_lock;
    const NumberFormat* m_format;
    float m_elapsed = 0.0f;
    float m_time = 60.0f;
    std::string m_text;
  };
  class Carousel final : public Part {
   public:
    explicit Carousel(Object& object) : Part(object) {
      float x = 40.0f;
      for (int i = 1; i < panel_count; ++i, x += 340.0f) m_panels_x.push_back(-x);
      m_panels_x.insert(m_panels_x.begin(), 0.0f);
    }
    void fixed_step() override {
      float best = std::numeric_limits<float>::max();
      for (std::size_t i = 0; i < m_panels_x.size(); ++i) {
        const float distance = std::abs(m_scroll_x - m_panels_x[i]);
        if (distance < best) {
          best = distance;
          m_selected = static_cast<int>(i);
        }
      }
    }

   private:
    std::vector<float> m_panels_x;
    float m_scroll_x = 0.0f;
    int m_selected = 0;
  };

  Object& object() { return *m_objects.emplace_back(std::make_unique<Object>()); }
  void add_frame(std::unique_ptr<Part> part) {
    m_frame.push_back(part.get());
    m_parts.push_back(std::move(part));
  }
  void add_fixed(std::unique_ptr<Part> part) {
    m_fixed.push_back(part.get());
    m_parts.push_back(std::move(part));
  }

  NumberFormat m_format;
  std::vector<std::unique_ptr<Object>> m_objects;
  std::vector<std::unique_ptr<Part>> m_parts;
  std::vector<Part*> m_frame;
  std::vector<Part*> m_fixed;
  double m_accumulator = 0.0;
};

const Workload& workload(int timers) {
  static std::map<int, std::unique_ptr<Workload>> made;
  auto& slot = made[timers];
  if (!slot) slot = std::make_unique<Workload>(timers);
  return *slot;
}

const Workload& workload_family() {
  static const Workload made(family_size, Kind::family);
  return made;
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

// The same labels as `play` after the same frames, or the bench stops: a reference that writes
// other text is no reference.
template <class Reference>
void check_labels(const Reference& reference, Kind kind, int timers, const char* name) {
  PlayRun play(kind == Kind::family ? workload_family().folder() : workload(timers).folder());
  if (play.labels(kind, timers) != reference.labels())
    throw std::runtime_error(std::string(name) + ": its labels differ from play's");
}

void BM_Limit(benchmark::State& state) {
  const int timers = static_cast<int>(state.range(0));
  LimitSeconds hand(timers);
  if (timers <= 1000) check_labels(hand, Kind::seconds, timers, "the hand-written loop");
  for (auto _ : state) {
    hand.run();
    benchmark::DoNotOptimize(hand.selected());
  }
  per_frame(state);
}
BENCHMARK(BM_Limit)->ArgName("timers")->Arg(1)->Arg(31)->Arg(1000)->Arg(10000);

// The runtime stepped alone (no scenario runner), and the plain engine, on the same work.
void BM_Engine(benchmark::State& state) {
  PlayRun engine(workload(static_cast<int>(state.range(0))).folder(), false);
  for (auto _ : state) engine.run();
  per_frame(state);
}
BENCHMARK(BM_Engine)->ArgName("timers")->Arg(31);

void BM_Plain(benchmark::State& state) {
  const int timers = static_cast<int>(state.range(0));
  PlainEngine plain(Kind::seconds, timers);
  check_labels(plain, Kind::seconds, timers, "the plain engine");
  for (auto _ : state) plain.run();
  per_frame(state);
}
BENCHMARK(BM_Plain)->ArgName("timers")->Arg(31);

// The family workload: play, the runtime alone, the plain engine, the hand-written loop.
void BM_FamilyPlay(benchmark::State& state) {
  PlayRun play(workload_family().folder());
  for (auto _ : state) play.run();
  per_frame(state);
}
BENCHMARK(BM_FamilyPlay);

void BM_FamilyEngine(benchmark::State& state) {
  PlayRun engine(workload_family().folder(), false);
  for (auto _ : state) engine.run();
  per_frame(state);
}
BENCHMARK(BM_FamilyEngine);

void BM_FamilyPlain(benchmark::State& state) {
  PlainEngine plain(Kind::family, family_size);
  check_labels(plain, Kind::family, family_size, "the plain engine");
  for (auto _ : state) plain.run();
  per_frame(state);
}
BENCHMARK(BM_FamilyPlain);

void BM_FamilyLimit(benchmark::State& state) {
  LimitFamily hand;
  check_labels(hand, Kind::family, family_size, "the hand-written loop");
  for (auto _ : state) {
    hand.run();
    benchmark::DoNotOptimize(hand.selected());
  }
  per_frame(state);
}
BENCHMARK(BM_FamilyLimit);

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
