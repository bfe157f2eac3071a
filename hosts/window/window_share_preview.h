#pragma once
// SharePreview: what the share-sheet overlay shows for the simulated service's sheet on screen.
// The service keeps only the sheet's PNG bytes, encoded on a worker; once they are ready the
// sheet shows, and a worker decodes them and scales the image down to the sheet's preview size,
// so neither step lands on a frame. Until the preview is ready the sheet shows a blank frame.
// Main loop only, except the decoding it starts.
#include <future>
#include <memory>
#include <optional>

#include "core/services/screen.h"
#include "render/share_overlays.h"
#include "sim/sim_share_service.h"

namespace bv {

class SharePreview {
 public:
  SharePreview(const SimShareService& service, ScreenSize screen)
      : m_service(&service), m_screen(screen) {}

  // The sheet to draw this frame, or nothing while none is on screen or its bytes are not ready.
  // Its texts are the service's: use them within the frame.
  std::optional<ShareSheetCard> card();

  // As of the last card(): no sheet on screen, one not drawn yet or still without its preview,
  // or one drawn complete (with its preview, or without an image to show).
  enum class Stage { none, waiting, ready };
  Stage stage() const { return m_stage; }

 private:
  const SimShareService* m_service;
  ScreenSize m_screen;
  std::optional<std::size_t> m_sheet_index;  // the sheet the preview belongs to
  std::future<std::shared_ptr<const Image>> m_decoding;
  Stage m_stage = Stage::none;
  bool m_decode_started = false;
  std::shared_ptr<const Image> m_preview;  // null also when the bytes would not decode
};

}  // namespace bv
