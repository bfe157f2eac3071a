#pragma once
// OffscreenCapture: the headless screen capture. Each capture draws the scene as it is at that
// moment into an offscreen image of the content's screen size, with the same Renderer the window
// uses. The simulated services' overlays are never in it: a screenshot shows the app's scene
// only, in the window too. The offscreen image (8 MB at 1080x1920) and its renderer are made on
// the first capture, so a run that never captures never pays for them; captured images reuse
// their memory once let go (render/image_recycler.h). Lifetime: the world and
// the clock must outlive it. Main loop only.
#include <memory>
#include <optional>
#include <string>

#include "core/result.h"
#include "core/services/screen.h"
#include "engine/frame_clock.h"
#include "engine/world.h"
#include "render/image_recycler.h"
#include "render/offscreen_target.h"
#include "render/renderer.h"

namespace bv {

class OffscreenCapture final : public ScreenCapture {
 public:
  // Throws FontNotFound when no text face is there; the rest is made on the first capture.
  OffscreenCapture(const World& world, const FrameClock& clock, RendererOptions options = {});
  ~OffscreenCapture() override;

  // A blank image of the screen's size when the offscreen renderer cannot be made or draw
  // (usable()).
  std::shared_ptr<const Image> capture() override;
  void prepare() override;

  // Fails with why captures are blank, once a capture found out.
  const Result<>& usable() const { return m_usable; }
  bool has_target() const { return m_drawing != nullptr; }

 private:
  struct Drawing {
    explicit Drawing(RendererOptions options);
    OffscreenTarget target;
    Renderer renderer;  // after the target: its textures belong to the target's renderer
  };

  const World* m_world;
  const FrameClock* m_clock;
  RendererOptions m_options;
  ImageRecycler m_images;
  std::unique_ptr<Drawing> m_drawing;
  Result<> m_usable;
};

}  // namespace bv
