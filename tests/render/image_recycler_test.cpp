// Captured images reuse their memory once every holder let go, from any thread, and never while
// one is held.
#include "render/image_recycler.h"

#include <gtest/gtest.h>

#include <thread>

namespace bv {
namespace {

TEST(ImageRecycler, AnImageLetGoServesTheNextTakeOfItsSizeAndAHeldOneNever) {
  ImageRecycler recycler;
  // A fresh image's pixels are zero; a recycled one keeps what was left in it.
  std::shared_ptr<Image> first = recycler.take(64, 32);
  first->pixels()[0] = 0xab;
  std::shared_ptr<Image> second = recycler.take(64, 32);
  EXPECT_EQ(second->pixels()[0], 0) << "a held image was handed out again";

  std::thread([held = std::move(first)]() mutable { held.reset(); }).join();  // let go elsewhere
  std::shared_ptr<Image> third = recycler.take(64, 32);
  EXPECT_EQ(third->pixels()[0], 0xab) << "the image let go was not used again";

  second.reset();
  std::shared_ptr<Image> other_size = recycler.take(32, 32);
  EXPECT_EQ(other_size->width(), 32);
  EXPECT_EQ(other_size->pixels().size(), 32u * 32u * 4u);
}

TEST(ImageRecycler, ImagesOutliveTheRecycler) {
  std::shared_ptr<Image> image;
  {
    ImageRecycler recycler;
    image = recycler.take(8, 8);
  }
  image->pixels()[0] = 1;
  image.reset();  // freed, with no shelf to go back to (ASan checks both)
}

}  // namespace
}  // namespace bv
