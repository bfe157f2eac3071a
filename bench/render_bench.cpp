// The renderer offscreen at 1080x1920: a steady frame of a song-list scene of about 150 objects
// (panels and labels), with its text rasterisations and heap allocations per frame; and a screen
// capture followed by PNG encoding. Figures and how to run: docs/performance.md, "Renderer".
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/runtime.h"
#include "image/png_encoder.h"
#include "core/label.h"
#include "render/offscreen_capture.h"
#include "render/offscreen_target.h"
#include "render/renderer.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// Not inlined: the compiler would otherwise see new's malloc meet delete's free and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace bv {
namespace {

SceneObject& placed(World& world, std::string name, SceneObject* parent, ScreenRect rect) {
  SceneObject& object = world.create_object(std::move(name), parent);
  object.set_rect_layout({rect.width, rect.height});
  object.transform().local_position = {rect.x, rect.y, 0.0f};
  return object;
}

void panel(World& world, SceneObject& object, Color color) {
  world.add_component<Panel>(object).color = color;
}

void label(World& world, SceneObject& object, std::string text, float size, std::string align) {
  Label& l = world.add_component<Label>(object);
  l.text = std::move(text);
  l.size = size;
  l.align = std::move(align);
}

// The song list: a header, then 31 rows in a vertical scroll view (title, countdown, lock
// button with its text); about 8 rows show at once, the rest are clipped away.
int build_song_list(World& world) {
  int objects = 0;
  SceneObject& screen = placed(world, "Screen", nullptr, {0, 0, 1080, 1920});
  panel(world, screen, {0x12, 0x12, 0x1c, 0xff});
  SceneObject& header = placed(world, "Header", &screen, {0, 0, 1080, 180});
  panel(world, header, {0x5a, 0x2a, 0xa0, 0xff});
  label(world, header, "Beatvolt", 64, "center");
  SceneObject& list = placed(world, "List", &screen, {0, 200, 1080, 1720});
  SceneObject& rows = placed(world, "Rows", &list, {0, 0, 1080, 31 * 200});
  ScrollView& view = world.add_component<ScrollView>(list);
  view.content = ref_to(rows);
  view.horizontal = false;
  objects += 4;
  for (int i = 0; i < 31; ++i) {
    SceneObject& row = placed(world, "Song" + std::to_string(i + 1), &rows,
                              {40, 200.0f * static_cast<float>(i), 1000, 180});
    panel(world, row, {0x26, 0x26, 0x34, 0xff});
    label(world, placed(world, "Title", &row, {30, 10, 600, 100}), "Song " + std::to_string(i + 1),
          48, "left");
    label(world, placed(world, "Timer", &row, {30, 110, 600, 60}), "14:" + std::to_string(10 + i),
          32, "left");
    SceneObject& lock = placed(world, "Lock", &row, {640, 30, 320, 120});
    panel(world, lock, {0x3a, 0x2a, 0x60, 0xff});
    label(world, lock, "Watch video", 36, "center");
    world.add_component<Button>(lock);
    objects += 4;
  }
  return objects;
}

void BM_SteadyFrame(benchmark::State& state) {
  Runtime runtime;
  const int objects = build_song_list(runtime.world());
  OffscreenTarget target(ScreenSize{});
  Renderer renderer(target.renderer());
  renderer.draw(runtime.world(), 0.0);  // the first frame rasterises every visible text
  SDL_RenderFlush(&target.renderer());
  const std::uint64_t rasterised_before = renderer.rasterisations();
  const long long allocations_before = g_allocations.load();
  for (auto _ : state) {
    renderer.draw(runtime.world(), 0.0);
    SDL_RenderFlush(&target.renderer());  // SDL batches; the pixels are drawn here
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["objects"] = objects;
  state.counters["rasterisations_per_frame"] =
      static_cast<double>(renderer.rasterisations() - rasterised_before) / frames;
  state.counters["allocations_per_frame"] =
      static_cast<double>(g_allocations.load() - allocations_before) / frames;
}

void BM_CaptureAndEncodePng(benchmark::State& state) {
  Runtime runtime;
  build_song_list(runtime.world());
  OffscreenCapture capture(runtime.world(), runtime.clock());
  capture.capture();  // text rasterised once, as in a running app
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> png = encode_png(*capture.capture());
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

void BM_Capture(benchmark::State& state) {
  Runtime runtime;
  build_song_list(runtime.world());
  OffscreenCapture capture(runtime.world(), runtime.clock());
  capture.capture();
  for (auto _ : state) {
    auto image = capture.capture();
    benchmark::DoNotOptimize(image->pixels().data());
  }
}

}  // namespace
}  // namespace bv

BENCHMARK(bv::BM_SteadyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(bv::BM_Capture)->Unit(benchmark::kMillisecond);
BENCHMARK(bv::BM_CaptureAndEncodePng)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
