#include <memory>

#include "core/services/screen.h"
#include "engine/runtime.h"
#include "hosts/app_session.h"
#include "hosts/screenshot_extension.h"

namespace bv {
namespace {

// A program without the window's libraries draws nothing: every capture is the same blank image
// of the screen's size, so a share's sheet still has its image and its size
// (`share.last.image`). The runs that look at the pixels (screenshot lines, a share outbox) are
// the window program's (app/window_program.h). It takes no lines.
class BlankScreenshots final : public ScreenCapture {
 public:
  explicit BlankScreenshots(ScreenSize screen) : m_screen(screen) {}

  std::shared_ptr<const Image> capture() override {
    if (!m_image) m_image = std::make_shared<const Image>(m_screen.width, m_screen.height);
    return m_image;
  }

 private:
  ScreenSize m_screen;
  std::shared_ptr<const Image> m_image;
};

}  // namespace

void attach_screenshots(AppSession& session) {
  auto blank = std::make_unique<BlankScreenshots>(session.content().screen);
  session.runtime().set_screen_capture(*blank);
  session.services().capture = std::move(blank);
}

}  // namespace bv
