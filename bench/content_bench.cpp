// Loading content: a made-up 300-object scene (30 songs of 10 objects: lock buttons with their
// actions, a countdown of its own class, labels, six sound pads each), read and checked, then
// built into a runtime; and the shipped content as a whole (docs/performance.md, "Content").
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content_loader.h"
#include "engine/content_scene_source.h"
#include "engine/runtime.h"
#include "engine/scene_parser.h"
#include "engine/wav_writer.h"
#include "hosts/system_components.h"

namespace bv {
namespace {

constexpr int songs = 30;
constexpr int pads_per_song = 6;

// Songs 0 to 28 get c1 to c29 and song 29 gets the last name, so 30 songs use 30 different types.
// The 29 is tied to the song count: with more songs, the extra ones would share the last type.
std::string timer_class(int song) {
  return song < 29 ? "c" + std::to_string(song + 1) : "Countdowntimer";
}

// One song is ten objects: itself, Lock, Timer, the Timer's Text and six pads. References are full
// paths from the scene's root, so the "Songs/" prefix here must match the root's name in
// scene_json(). Pressing Lock hides it and shows Timer, which starts inactive.
std::string song_json(int song) {
  const std::string name = "Song" + std::to_string(song + 1);
  const std::string path = "Songs/" + name;
  std::string pads;
  for (int pad = 0; pad < pads_per_song; ++pad) {
    const std::string pad_name = "Pad" + std::to_string(pad);
    // Clip names depend on the pad alone, so the 180 pads of the scene share six files; the names
    // must match those BenchFolder writes.
    pads += std::string(pad == 0 ? "" : ",") + R"({ "name": ")" + pad_name + R"(", "rect": [)" +
            std::to_string(40 + pad * 150) + R"(, 600, 140, 140], "components": [
        { "type": "Panel", "color": "#2a2a60" },
        { "type": "AudioPlayer", "clip": "sounds/pad)" +
            std::to_string(pad) + R"(.wav", "volume": 0.9 },
        { "type": "Button", "onPress": [ { "target": ")" +
            path + "/" + pad_name + R"(", "call": "AudioPlayer.Play" } ] } ] })";
  }
  return R"({ "name": ")" + name + R"(", "rect": [0, )" + std::to_string(song * 200) +
         R"(, 1080, 200],
    "components": [ { "type": "Panel", "color": "#101020" } ], "children": [
      { "name": "Lock", "rect": [40, 40, 300, 120], "components": [
          { "type": "Label", "text": "Watch video", "size": 36 },
          { "type": "Button", "onPress": [ { "target": ")" +
         path + R"(/Lock", "setActive": false },
                                           { "target": ")" +
         path + R"(/Timer", "setActive": true } ] } ] },
      { "name": "Timer", "active": false, "components": [
          { "type": ")" +
         timer_class(song) + R"(", "timerText": ")" + path + R"(/Timer/Text",
            "Myself": ")" +
         path + R"(/Timer", "Playvide_bu": ")" + path + R"(/Lock" } ], "children": [
          { "name": "Text", "rect": [40, 170, 600, 60], "components": [ { "type": "Label", "text": "" } ] } ] },
      )" +
         pads + " ] }";
}

std::string scene_json() {
  std::string children;
  // The comma goes before each song but the first, since JSON allows none after the last.
  for (int song = 0; song < songs; ++song) children += (song == 0 ? "" : ",\n") + song_json(song);
  // 30 songs of 10 objects: the root "Songs" makes 301.
  return R"({ "name": "Bench", "objects": [ { "name": "Songs", "rect": [0, 0, 1080, 1920], "children": [
)" + children +
         " ] } ] }";
}

std::string wav(float seconds) {
  const int rate = 22050;
  // The cast drops the fraction: 0.25 s at 22050 is 5512.5, so 5512 samples.
  const auto samples = static_cast<std::size_t>(seconds * rate);
  return wav_bytes(std::vector<std::int16_t>(samples, 0x0101), rate);
}

// A content folder with the bench scene and its six pad sounds, made once per process and
// removed at its end.
class BenchFolder {
 public:
  // The process id in the name keeps two benches running at once out of each other's folder. Each
  // stream below is a temporary that closes at the end of its statement, so the files are complete
  // before anything loads them.
  BenchFolder()
      : m_path(std::filesystem::temp_directory_path() /
               ("beatvolt_content_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_path / "scenes");
    std::filesystem::create_directories(m_path / "sounds");
    std::ofstream(m_path / "build.json") << R"({ "scenes": ["scenes/bench.json"] })";
    std::ofstream(m_path / "scenes/bench.json") << scene_json();
    for (int pad = 0; pad < pads_per_song; ++pad) {
      std::ofstream(m_path / ("sounds/pad" + std::to_string(pad) + ".wav"), std::ios::binary)
          << wav(0.25f);
    }
  }
  ~BenchFolder() {
    // Errors go to a code that is dropped, so a failed removal does not throw out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  // A copy would remove the folder while the other still used it.
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

const std::filesystem::path& bench_folder() {
  // Made on the first call and removed at normal exit, so a run filtered to the shipped content
  // alone never creates it.
  static const BenchFolder folder;
  return folder.path();
}

// Both sinks drop their lines, so printing is neither timed nor mixed into the benchmark's
// results.
RuntimeOptions quiet_options() {
  RuntimeOptions options;
  options.log = [](std::string_view) {};
  options.standard_output = [](std::string_view) {};
  return options;
}

struct QuietRuntime {
  // The runtime member is built before this body runs, so its registry is there to fill.
  // Registration has to come before any parse or load, which look component types up in it.
  QuietRuntime() { register_system_components(runtime.registry()); }
  Runtime runtime{quiet_options()};
};

// Reading and checking only: JSON, registry look-ups, references, clips (cached after the first).
void BM_ParseScene300(benchmark::State& state) {
  QuietRuntime quiet;
  // The text and the clip cache are made outside the loop: making the JSON is not timed, and the
  // cache lasts across iterations.
  const std::string text = scene_json();
  ClipCache clips(bench_folder());
  for (auto _ : state) {
    Result<SceneDocument> parse = parse_scene(text, "bench.json", quiet.runtime.registry(), clips);
    if (!parse) state.SkipWithError("the bench scene has problems");
    // Keeps the compiler from dropping the unused result. The document is declared inside the
    // loop, so freeing it is timed too.
    benchmark::DoNotOptimize(parse);
  }
  // Written by hand to match scene_json(): 30 * 10 + 1. Change it together with the song count.
  state.counters["objects"] = 301;
}
BENCHMARK(BM_ParseScene300)->Unit(benchmark::kMillisecond);

// The whole folder from disk: files read, every clip decoded once.
void BM_LoadContent300(benchmark::State& state) {
  QuietRuntime quiet;
  for (auto _ : state) {
    // No clip cache is handed in here, unlike in the parse benchmark, so the cost of the sounds
    // stays in the measurement.
    Result<Content> load = load_content(bench_folder(), quiet.runtime.registry());
    if (!load) state.SkipWithError(to_text(load.problem()).c_str());
    benchmark::DoNotOptimize(load);
  }
}
BENCHMARK(BM_LoadContent300)->Unit(benchmark::kMillisecond);

// Building the checked scene into a runtime (the old one destroyed first), as a scene load does.
void BM_BuildScene300(benchmark::State& state) {
  QuietRuntime quiet;
  // Loaded once, before timing starts; the loop measures building alone. A failed load has to
  // return here, since the content is dereferenced below.
  const Result<Content> load = load_content(bench_folder(), quiet.runtime.registry());
  if (!load) {
    state.SkipWithError(to_text(load.problem()).c_str());
    return;
  }
  ContentSceneSource source(*load);
  quiet.runtime.set_scene_source(source);
  // The first pass has no earlier scene to take down; later ones pay for destroying 301 objects as
  // well as building them.
  for (auto _ : state) quiet.runtime.load_now(0);
  state.counters["components"] = static_cast<double>(load->scenes[0].component_count());
}
BENCHMARK(BM_BuildScene300)->Unit(benchmark::kMillisecond);

void BM_LoadShippedContent(benchmark::State& state) {
  QuietRuntime quiet;
  // The source path is fixed at build time, so the benchmark does not depend on the working
  // directory. Its time moves with the content itself, so compare runs only over the same content.
  const std::filesystem::path shipped = std::filesystem::path(BEATVOLT_SOURCE_DIR) / "content";
  for (auto _ : state) {
    Result<Content> load = load_content(shipped, quiet.runtime.registry());
    if (!load) state.SkipWithError(to_text(load.problem()).c_str());
    benchmark::DoNotOptimize(load);
  }
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bv

BENCHMARK_MAIN();
