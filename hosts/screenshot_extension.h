#pragma once
// ScreenshotExtension: `screenshot FILE` lines, from the offscreen screen capture (the renderer
// drawing into an image) it borrows from the session's services. A build without the window's
// libraries has no renderer, hence no such lines ("not available in this build").
// Lifetime: outlives the runtime's components (the session destroys extensions last).
#include <memory>

#include "core/services/screen.h"
#include "hosts/screen_lines.h"
#include "script/scenario_extension.h"

namespace bv {

class Runtime;
class AppSession;
class OffscreenCapture;

class ScreenshotExtension final : public ScenarioExtension {
 public:
  explicit ScreenshotExtension(OffscreenCapture& capture) : m_capture(&capture) {}

  std::span<const ScriptVerb> verbs() const override { return screenshot_verbs(); }
  Result<std::shared_ptr<const ExtensionCommand>> parse_line(
      const std::vector<std::string>& words) override;
  LineOutcome run(const ScreenshotLine& line);
  bool takes_query(std::string_view /*name*/) const override { return false; }
  std::optional<std::string> query(std::string_view /*name*/) const override {
    return std::nullopt;
  }

 private:
  OffscreenCapture* m_capture;
};

// Makes the session's offscreen capture, attached to its runtime, and the extension of its lines;
// or says on standard error why the capture is unavailable (the app still runs; captures are
// blank).
void attach_screenshots(AppSession& session);

}  // namespace bv
