// Content that passes the loader is built and played: every scene of the build list (the first
// few) starts, runs a second of frames, has each of its active buttons pressed, and runs again.
#include <algorithm>
#include <vector>

#include "engine/ui_components.h"
#include "tests/fuzz/content_archive.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

constexpr int max_scenes = 4;
constexpr int frames_per_stretch = 60;
constexpr std::size_t max_presses = 24;

void collect_buttons(bv::SceneObject& object, std::vector<bv::Button*>& buttons) {
  if (object.is_destroyed() || !object.active_in_hierarchy()) return;
  if (bv::Button* button = object.find_component<bv::Button>()) buttons.push_back(button);
  for (const auto& child : object.children()) collect_buttons(*child, buttons);
}

void run_stretch(bv::Runtime& runtime) {
  for (int i = 0; i < frames_per_stretch; ++i) runtime.step(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bv::fuzz::ContentArchive archive;
  const auto session = bv::fuzz::headless_session(archive.unpack(bv::fuzz::as_text(data, size)));
  if (!session) return 0;
  bv::Runtime& runtime = session->runtime();
  const int scenes = std::min(static_cast<int>(session->content().scenes.size()), max_scenes);
  for (int scene = 0; scene < scenes; ++scene) {
    if (!session->start(scene)) continue;
    run_stretch(runtime);
    std::vector<bv::Button*> buttons;
    for (const auto& root : runtime.world().roots()) collect_buttons(*root, buttons);
    if (buttons.size() > max_presses) buttons.resize(max_presses);
    // A press may destroy what later entries point at; their memory lasts until the next frame.
    for (bv::Button* button : buttons) {
      if (!button->is_destroyed() && button->object().active_in_hierarchy()) runtime.press(*button);
    }
    run_stretch(runtime);
  }
  return 0;
}
