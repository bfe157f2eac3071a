/*
 * Ties `screenshot FILE` lines to an offscreen capture that the session's services own, while the
 * runtime and the extension only borrow it. If the capture cannot be made, none of the three is
 * set up.
 */
#include "hosts/screenshot_extension.h"

#include <cstdio>
#include <exception>

#include "engine/runtime.h"
#include "hosts/app_session.h"
#include "image/png_encoder.h"
#include "render/offscreen_capture.h"

namespace bv {

Result<std::shared_ptr<const ExtensionCommand>> ScreenshotExtension::parse_line(
    const std::vector<std::string>& words) {
  Result<ScreenshotLine> line = parse_screenshot_line(words);
  if (!line) return line.problem();
  return owned_command(*this, *std::move(line));
}

LineOutcome ScreenshotExtension::run(const ScreenshotLine& line) {
  // The capture comes before the question whether it is usable, so a failure during this very
  // capture is noticed too. The image is not looked at until that test has passed.
  const std::shared_ptr<const Image> image = m_capture->capture();
  if (const Result<>& usable = m_capture->usable(); !usable)
    return Problem::failed("screen capture unavailable: " + usable.problem().what);
  if (Result<> written = write_png_file(*image, line.file); !written) return written.problem();
  return {};
}

void attach_screenshots(AppSession& session) {
  Runtime& runtime = session.runtime();
  RendererOptions options;
  options.screen = session.content().screen;
  std::unique_ptr<OffscreenCapture> capture;
  try {
    capture = std::make_unique<OffscreenCapture>(runtime.world(), runtime.clock(), options);
  } catch (const std::exception& error) {
    // Without an offscreen renderer the app still runs; captures are blank and `screenshot`
    // lines are not available.
    std::fprintf(stderr, "beatvolt: screen capture unavailable: %s\n", error.what());
    return;
  }
  // Taken before the move, which leaves `capture` null. The object itself stays where it is, so
  // the reference remains good.
  OffscreenCapture& borrowed = *capture;
  runtime.set_screen_capture(borrowed);
  session.services().capture = std::move(capture);
  session.add_extension(std::make_unique<ScreenshotExtension>(borrowed));
}

}  // namespace bv
