#include "render/image_recycler.h"

#include <utility>

namespace bv {

std::shared_ptr<Image> ImageRecycler::take(int width, int height) {
  std::unique_ptr<Image> image;
  {
    std::scoped_lock lock{m_shelf->mutex};
    std::vector<std::unique_ptr<Image>>& images = m_shelf->images;
    for (auto it = images.begin(); it != images.end(); ++it) {
      if ((*it)->width() == width && (*it)->height() == height) {
        image = std::move(*it);
        images.erase(it);
        break;
      }
    }
  }
  if (!image) image = std::make_unique<Image>(width, height);
  // The deleter puts the image back, or frees it when the recycler is gone or the shelf full.
  return std::shared_ptr<Image>(image.release(), [shelf = std::weak_ptr<Shelf>(m_shelf)](Image* p) {
    std::unique_ptr<Image> returned(p);
    if (std::shared_ptr<Shelf> kept = shelf.lock()) {
      std::scoped_lock lock{kept->mutex};
      if (kept->images.size() < kept_images) kept->images.push_back(std::move(returned));
    }
  });
}

}  // namespace bv
