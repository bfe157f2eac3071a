/*
 * Works out what the share sheet can show each time card() is called. A sheet with an image passes
 * through two futures, its PNG and then the scaled decoding; both are polled with a zero wait, so
 * the drawing does not stall. Until the PNG is there no card is given; after that the card comes
 * with a null preview until the decoding is done.
 */
#include "hosts/window/window_share_preview.h"

#include <chrono>

#include "core/background.h"
#include "image/image_scaling.h"
#include "image/png_decoder.h"

namespace bv {
namespace {

bool ready(const auto& future) {
  return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<const Image> decode_preview(
    const std::shared_future<std::vector<std::uint8_t>>& png, ScreenSize box) {
  // Called once the PNG is ready, so get() does not wait here.
  const Result<Image> image = decode_png(png.get());
  if (!image) return nullptr;
  const ScreenSize size = fitted_size({image->width(), image->height()}, box.width, box.height);
  return std::make_shared<const Image>(scaled_image(*image, size.width, size.height));
}

}  // namespace

std::optional<ShareSheetCard> SharePreview::card() {
  const SharedSheet* sheet = m_service->sheet_showing();
  if (sheet == nullptr) {
    m_stage = Stage::none;
    m_sheet_index.reset();
    return std::nullopt;
  }
  // The position in the list tells one sheet from the next; a change drops the previous sheet's
  // preview and decoding.
  const auto index = static_cast<std::size_t>(sheet - m_service->sheets().data());
  if (m_sheet_index != index) {
    m_sheet_index = index;
    m_preview.reset();
    m_decoding = {};
    m_decode_started = false;
  }
  ShareSheetCard card{.preview = nullptr,
                      .preview_size = {sheet->image_width, sheet->image_height},
                      .text = sheet->text,
                      .url = sheet->url};
  m_stage = Stage::ready;
  if (!sheet->png.valid()) return card;  // no image attached: the sheet shows at once
  m_stage = Stage::waiting;
  if (!ready(sheet->png)) return std::nullopt;
  if (!m_decode_started) {
    m_decode_started = true;
    const ScreenRect box = share_preview_rect(m_screen, card.preview_size);
    // The task copies the shared future and the box size, so it does not depend on the sheet or
    // this object while it runs.
    m_decoding =
        run_in_background([png = sheet->png, size = ScreenSize{static_cast<int>(box.width),
                                                               static_cast<int>(box.height)}] {
          return decode_preview(png, size);
        });
  }
  // Taken once per sheet. The stage test below reads a started but no longer valid decoding as
  // finished, with or without an image.
  if (m_decoding.valid() && ready(m_decoding)) m_preview = m_decoding.get();
  card.preview = m_preview;
  // A preview that would not decode leaves the blank frame: that sheet is as complete as it gets.
  if (m_preview || (m_decode_started && !m_decoding.valid())) m_stage = Stage::ready;
  return card;
}

}  // namespace bv
