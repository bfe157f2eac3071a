#pragma once
// WindowCapture: the window's screen capture. It returns a copy of the scene as drawn in the
// last draw phase: during a frame's end-of-frame routines, that frame as drawn; earlier in a
// frame, the frame before. The window keeps the scene in its screen texture, which overlays
// never touch, so a screenshot never shows an ad, a share sheet or a prompt. The pixels are read
// back only when asked. Lifetime: the window must outlive it. Main loop only.
#include <memory>

#include "core/services/screen.h"
#include "hosts/window/window.h"
#include "render/image_recycler.h"

namespace bv {

class WindowCapture final : public ScreenCapture {
 public:
  explicit WindowCapture(Window& window) : m_window(&window) {}

  // An image of the screen's size; its pixels are black where nothing was drawn yet.
  std::shared_ptr<const Image> capture() override;
  // The image's memory, taken and let go: the screen texture is the window's own already.
  void prepare() override {
    const ScreenSize screen = m_window->screen();
    (void)m_images.take(screen.width, screen.height);
  }

 private:
  Window* m_window;
  ImageRecycler m_images;
};

}  // namespace bv
