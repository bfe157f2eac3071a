#pragma once
// Runtime: one run of the engine. It wires the scene tree, the hook lists, the routines, the
// main-loop queue, the clock and the services together, and runs frames in this order:
//   (a pending scene load; freeing what was destroyed)
//   1 clock advances   2 frame listeners, then the main-loop queue   3 input
//   4 before_first_frame   5 fixed steps   6 every_frame   7 timed routines
//   8 after_every_frame   9 drawing   10 end-of-frame routines
// Main loop only, except what post_to allows. A new Runtime starts every class-wide value
// of the classes registered with it from its initial value.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_settings.h"
#include "core/engine.h"
#include "core/frame_listener.h"
#include "core/number_format.h"
#include "core/registry.h"
#include "engine/frame_clock.h"
#include "engine/guard.h"
#include "engine/main_loop_queue.h"
#include "engine/null_services.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_source.h"
#include "engine/world.h"

namespace bv {

class Button;

using LineSink = std::function<void(std::string_view)>;

struct RuntimeOptions {
  AppSettings settings;
  NumberFormat number_format;
  float fixed_delta_seconds = 0.02f;
  LineSink log;              // default: standard error
  LineSink standard_output;  // default: standard output
};

class Runtime final : public Engine {
 public:
  explicit Runtime(RuntimeOptions options = {});
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime() override;

  Registry& registry() { return m_registry; }
  World& world() { return m_world; }
  const FrameClock& clock() const { return m_clock; }
  Guard& guard() { return m_guard; }
  MainLoopQueue& queue() { return m_queue; }

  // Host wiring.
  void set_scene_source(SceneSource& source) { m_scenes = &source; }
  void set_ad_sdk(AdSdk& sdk) {
    m_ad_sdk = &sdk;
    m_world.note_change();
  }
  void set_share_service(ShareService& service) { m_share = &service; }
  void set_screen_capture(ScreenCapture& capture) { m_screen = &capture; }
  void set_audio_output(AudioOutput& output) { m_audio = &output; }
  void add_frame_listener(FrameListener& listener) { m_frame_listeners.push_back(&listener); }
  void remove_frame_listener(FrameListener& listener) { std::erase(m_frame_listeners, &listener); }
  void set_input_phase(std::function<void()> input) { m_input = std::move(input); }
  void set_draw_phase(std::function<void()> draw) { m_draw = std::move(draw); }
  void set_url_opener(UrlOpener& opener) { m_urls = &opener; }

  // Loads at once (outside a frame); false when the index names no scene.
  bool load_now(int build_index);
  int current_scene() const { return m_current_scene; }
  void step(float delta_seconds);

  // As a tap on the control would: its actions in order, each under the guard.
  void press(Button& button);
  void call(Component& component, const CommandInfo& command, const CommandArg& arg);

  // Engine
  double time() const override { return m_clock.time; }
  std::int64_t frame() const override { return m_clock.frame; }
  void log(std::string_view line) override { m_log(line); }
  void standard_output(std::string_view line) override { m_stdout(line); }
  void destroy(Component& component) override { m_world.destroy(component); }
  void destroy(SceneObject& object) override { m_world.destroy(object); }
  Ref<SceneObject> clone(SceneObject& original, SceneObject& parent) override {
    return m_world.clone(original, parent);
  }
  void load_scene(int build_index) override;
  void start_routine(Component& owner, Routine routine, std::string_view name) override {
    m_routines.start(owner, std::move(routine), name);
  }
  void stop_routines(Component& owner, std::string_view name) override {
    m_routines.stop(owner, name);
  }
  const NumberFormat& number_format() const override { return m_number_format; }
  const AppSettings& settings() const override { return m_settings; }
  std::string_view running_platform() const override { return m_settings.platform; }
  void open_url(std::string_view url) override { m_urls->open(url); }
  MainLoop& main_loop() override { return m_queue; }
  AdSdk& ad_sdk() override { return *m_ad_sdk; }
  ShareService& share_service() override { return *m_share; }
  ScreenCapture& screen_capture() override { return *m_screen; }
  AudioOutput& audio_output() override { return *m_audio; }
  const std::uint64_t& scene_generation() const override { return m_world.generation(); }
  void note_field_edited() override { m_world.note_change(); }
  Watches& watches() override { return m_hooks.watches; }

 private:
  void run_start_phase();
  template <class Fn>
  void run_list(HookList& list, Fn hook);
  void run_after_frame();
  void run_woken_before(std::uint64_t serial);

  AppSettings m_settings;
  NumberFormat m_number_format;
  LineSink m_log;
  LineSink m_stdout;
  Registry m_registry;
  Guard m_guard;
  FrameClock m_clock;
  MainLoopQueue m_queue;
  HookLists m_hooks;
  RoutineScheduler m_routines;
  World m_world;

  NullAdSdk m_null_ads;
  NullShareService m_null_share;
  NullScreenCapture m_null_screen;
  NullAudioOutput m_null_audio;
  NullUrlOpener m_null_urls;
  AdSdk* m_ad_sdk = &m_null_ads;
  ShareService* m_share = &m_null_share;
  ScreenCapture* m_screen = &m_null_screen;
  AudioOutput* m_audio = &m_null_audio;
  UrlOpener* m_urls = &m_null_urls;

  SceneSource* m_scenes = nullptr;
  std::optional<int> m_pending_load;
  int m_current_scene = -1;
  std::vector<FrameListener*> m_frame_listeners;
  std::function<void()> m_input;
  std::function<void()> m_draw;
};

}  // namespace bv
