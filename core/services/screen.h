#pragma once
// Screen images and screen capture.
#include <cstdint>
#include <memory>
#include <vector>

namespace bv {

// The phone screen the content is made for, in pixels.
struct ScreenSize {
  int width = 1080;
  int height = 1920;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// RGBA pixels, 8 bits a channel, rows top to bottom.
class Image {
 public:
  Image(int width, int height)
      : m_width(width),
        m_height(height),
        m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {}

  int width() const { return m_width; }
  int height() const { return m_height; }
  std::vector<std::uint8_t>& pixels() { return m_pixels; }
  const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

 private:
  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_pixels;
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // An image of the whole screen as drawn at the end of this frame, valid while anyone holds it;
  // the capture may use its memory again for a later image once every holder has let it go.
  virtual std::shared_ptr<const Image> capture() = 0;
  // Makes now what the first capture would make (its target, its image's memory), so that no
  // capture pays for it in a press frame. Called when a sharing component first becomes active.
  virtual void prepare() {}
};

}  // namespace bv
