#pragma once
// Engine: everything a component may ask of the engine and the platform around it.
//
// Main loop only, except post_to(main_loop(), ...), which any thread may call. The services are
// always there: a host that has no real one supplies a stand-in.
#include <cstdint>
#include <string_view>

#include "core/ref.h"
#include "core/routine.h"

namespace bv {

class AdSdk;
struct AppSettings;
class AudioOutput;
class Component;
class MainLoop;
class NumberFormat;
class SceneObject;
class ScreenCapture;
class ShareService;
class Watches;

class Engine {
 public:
  virtual ~Engine() = default;

  // The clock of the current frame; the delta is the same for every read within a frame.
  float delta() const { return m_frame_delta; }  // read by every countdown, several times a frame
  virtual double time() const = 0;
  virtual std::int64_t frame() const = 0;

  // The engine's log (plain lines) and the process's standard output.
  virtual void log(std::string_view line) = 0;
  virtual void standard_output(std::string_view line) = 0;

  virtual void destroy(Component& component) = 0;
  virtual void destroy(SceneObject& object) = 0;
  // Clones `original` under `parent`, keeping local placement; named "<original>(Clone)".
  virtual Ref<SceneObject> clone(SceneObject& original, SceneObject& parent) = 0;
  // Takes effect before the next frame; an index that names no scene is logged and ignored.
  virtual void load_scene(int build_index) = 0;

  virtual void start_routine(Component& owner, Routine routine, std::string_view name) = 0;
  virtual void stop_routines(Component& owner, std::string_view name) = 0;

  virtual const NumberFormat& number_format() const = 0;
  virtual const AppSettings& settings() const = 0;
  virtual std::string_view running_platform() const = 0;
  virtual void open_url(std::string_view url) = 0;

  virtual MainLoop& main_loop() = 0;
  virtual AdSdk& ad_sdk() = 0;
  virtual ShareService& share_service() = 0;
  virtual ScreenCapture& screen_capture() = 0;
  virtual AudioOutput& audio_output() = 0;

  // Grows whenever what a look-up by name could find may have changed: objects or components made
  // or destroyed, a field edited in place, a service attached. What looks something up once (the
  // bound parts) looks again when it moved. The reference stays valid as long as the engine.
  virtual const std::uint64_t& scene_generation() const = 0;
  virtual void note_field_edited() = 0;
  // What readers that show another thing's value watch, so they work only when it changed.
  virtual Watches& watches() = 0;

 protected:
  float m_frame_delta = 0.0f;  // the implementation sets it as its clock advances
};

}  // namespace bv
