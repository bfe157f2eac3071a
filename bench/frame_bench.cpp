// Cost of a steady frame: N components doing the countdown's frame step (accumulate, display once
// a second with the number patterns, count down, expiry test) through the engine, beside a
// hand-written loop over the same arithmetic; and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/label.h"
#include "core/number_format.h"
#include "core/scene_object.h"
#include "engine/runtime.h"
#include "hosts/heap_counter.h"

namespace bv {
namespace {

constexpr float kDelta = 1.0f / 60.0f;

// The countdown frame step; it starts over instead of expiring so every frame stays steady.
class StepProbe final : public Component {
 public:
  static constexpr std::string_view type_name = "StepProbe";
  template <class B>
  static void declare(B&) {}

  Ref<Label> timerText;
  Ref<SceneObject> Myself;
  Ref<SceneObject> Playvide_bu;

  void every_frame() override {
    const float dt = delta();
    elapsed += dt;
    if (elapsed >= 1.0f) {
      elapsed = std::fmod(elapsed, 1.0f);
      time -= dt;
      m_text.assign("Time Left: ");
      const NumberFormat& format = engine().number_format();
      format.append_whole(m_text, std::floor(time / 60.0f), 2);
      m_text += ':';
      format.append_whole(m_text, std::fmod(time, 60.0f), 2);
      m_text += ':';
      format.append_whole(m_text, std::fmod(time * 100.0f, 100.0f), 3);
      timerText->set_text(m_text);
    }
    time -= dt;
    if (time <= 0.0f) {
      Myself->set_active(true);
      Playvide_bu->set_active(true);
      time = 60.0f;
    }
  }

 private:
  float elapsed = 0.0f;
  float time = 60.0f;
  std::string m_text;
};

struct Scene {
  explicit Scene(int count) : runtime(options()) {
    World& world = runtime.world();
    SceneObject& root = world.create_object("Timers", nullptr);
    for (int i = 0; i < count; ++i) {
      SceneObject& timer = world.create_object("T" + std::to_string(i), &root);
      Label& label = world.add_component<Label>(timer);
      StepProbe& probe = world.add_component<StepProbe>(timer);
      probe.timerText = ref_to(label);
      probe.Myself = ref_to(timer);
      probe.Playvide_bu = ref_to(root);
    }
    for (int i = 0; i < 120; ++i) runtime.step(kDelta);  // past first frames and first texts
  }
  static RuntimeOptions options() {
    RuntimeOptions o;
    o.log = [](std::string_view) {};
    return o;
  }
  Runtime runtime;
};

void BM_EngineFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count);
  const std::uint64_t before = heap_allocations();
  long long frames = 0;
  for (auto _ : state) {
    scene.runtime.step(kDelta);
    ++frames;
  }
  state.counters["ns_per_component_frame"] =
      benchmark::Counter(static_cast<double>(frames) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] =
      static_cast<double>(heap_allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EngineFrame)->Arg(31)->Arg(1000);

// The same arithmetic and text building over plain structs: the floor the engine is held to.
void BM_HandWrittenLoop(benchmark::State& state) {
  struct Timer {
    float elapsed = 0.0f;
    float time = 60.0f;
    std::string text;
    std::string label;
    bool active = true;
  };
  const int count = static_cast<int>(state.range(0));
  std::vector<Timer> timers(static_cast<std::size_t>(count));
  const NumberFormat format;
  long long frames = 0;
  for (auto _ : state) {
    for (Timer& t : timers) {
      if (!t.active) continue;
      const float dt = kDelta;
      t.elapsed += dt;
      if (t.elapsed >= 1.0f) {
        t.elapsed = std::fmod(t.elapsed, 1.0f);
        t.time -= dt;
        t.text.assign("Time Left: ");
        format.append_whole(t.text, std::floor(t.time / 60.0f), 2);
        t.text += ':';
        format.append_whole(t.text, std::fmod(t.time, 60.0f), 2);
        t.text += ':';
        format.append_whole(t.text, std::fmod(t.time * 100.0f, 100.0f), 3);
        t.label.assign(t.text);
      }
      t.time -= dt;
      if (t.time <= 0.0f) t.time = 60.0f;
    }
    benchmark::DoNotOptimize(timers.data());
    ++frames;
  }
  state.counters["ns_per_component_frame"] =
      benchmark::Counter(static_cast<double>(frames) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HandWrittenLoop)->Arg(31)->Arg(1000);

}  // namespace
}  // namespace bv

BENCHMARK_MAIN();
