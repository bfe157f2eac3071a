#pragma once
// OffscreenCapture: the headless screen capture. Each capture draws the scene as it is at that
// moment into an offscreen image of the content's screen size, with the same Renderer the window
// uses. The simulated services' overlays are never in it: a screenshot shows the app's scene
// only, in the window too. Lifetime: the world and the clock must outlive it. Main loop only.
#include <memory>

#include "engine/frame_clock.h"
#include "engine/world.h"
#include "platform/screen.h"
#include "render/offscreen_target.h"
#include "render/renderer.h"

namespace bv {

class OffscreenCapture final : public ScreenCapture {
 public:
  // Throws as OffscreenTarget and Renderer do.
  OffscreenCapture(const World& world, const FrameClock& clock, RendererOptions options = {});

  std::unique_ptr<Image> capture() override;

  Renderer& renderer() { return m_renderer; }

 private:
  const World* m_world;
  const FrameClock* m_clock;
  OffscreenTarget m_target;
  Renderer m_renderer;  // after the target: its textures belong to the target's renderer
};

}  // namespace bv
