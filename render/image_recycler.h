#pragma once
// ImageRecycler: screen-sized images whose memory is used again. A capture takes an image, hands
// it on (to the share service's encoder, to a file), and once every holder has let it go, from
// whatever thread, its memory waits on the shelf for the next capture. A fresh 8 MB block costs a
// page fault every 4 KiB on first touch, milliseconds of a press frame; a kept one costs nothing.
// Threads: take() on the main loop; images may be let go on any thread.
// Lifetime: images may outlive the recycler; they are then freed as usual.
#include <memory>
#include <mutex>
#include <vector>

#include "core/services/screen.h"

namespace bv {

class ImageRecycler {
 public:
  // An image of that size, from the shelf when one is there; its pixels are what was left in it.
  std::shared_ptr<Image> take(int width, int height);

 private:
  struct Shelf {
    std::mutex mutex;
    std::vector<std::unique_ptr<Image>> images;
  };
  static constexpr std::size_t kept_images = 2;  // a press, and one still being encoded

  std::shared_ptr<Shelf> m_shelf = std::make_shared<Shelf>();
};

}  // namespace bv
