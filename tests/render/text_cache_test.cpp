// The text cache: one rasterisation per distinct (text, size, colour), least recently used out.
#include "render/text_cache.h"

#include <gtest/gtest.h>

#include "render/font_file.h"
#include "render/offscreen_target.h"

namespace bv {
namespace {

// Counts how often the text cache really rasterises, which shows from outside whether a request
// was a hit, a miss or a miss after an eviction. Each test builds its own cache on the fixture's
// renderer and font, with limits small enough to force evictions where it needs them.
constexpr Color white{0xff, 0xff, 0xff, 0xff};

class TextCacheTest : public ::testing::Test {
 protected:
  static TextCacheLimits limits(std::size_t entries, std::size_t bytes) {
    TextCacheLimits limits;
    limits.max_entries = entries;
    limits.max_bytes = bytes;
    return limits;
  }

  OffscreenTarget target{ScreenSize{64, 64}};
  std::filesystem::path font = find_font_file();
};

TEST_F(TextCacheTest, EachDistinctTextSizeAndColourIsRasterisedOnce) {
  TextCache cache(target.renderer(), font);
  const TextImage first = cache.get("Play", 40, white);
  EXPECT_GT(first.width, 0);
  EXPECT_GT(first.height, 0);
  cache.get("Play", 40, white);
  EXPECT_EQ(cache.rasterisations(), 1u);

  cache.get("Play", 20, white);
  cache.get("Play", 40, Color{0xff, 0x00, 0x00, 0xff});
  cache.get("Stop", 40, white);
  EXPECT_EQ(cache.rasterisations(), 4u);
  EXPECT_EQ(cache.entry_count(), 4u);
  EXPECT_LT(cache.get("Play", 20, white).height, first.height);
}

TEST_F(TextCacheTest, EmptyTextIsNothingToDrawAndCostsNothing) {
  TextCache cache(target.renderer(), font);
  EXPECT_EQ(cache.get("", 40, white).width, 0);
  EXPECT_EQ(cache.rasterisations(), 0u);
  EXPECT_EQ(cache.entry_count(), 0u);
}

TEST_F(TextCacheTest, TheLeastRecentlyUsedTextGoesFirstWhenFull) {
  // The byte limit of 2^30 is far out of reach here, so the entry count alone decides what goes.
  TextCache cache(target.renderer(), font, limits(2, 1u << 30));
  cache.get("a", 40, white);
  cache.get("b", 40, white);
  cache.get("a", 40, white);  // "b" is now the least recently used
  cache.get("c", 40, white);
  EXPECT_EQ(cache.entry_count(), 2u);
  EXPECT_EQ(cache.rasterisations(), 3u);

  // "a" has to be asked for before "b": fetching the evicted "b" adds an entry and pushes out
  // another, which would spoil the check on "a".
  cache.get("a", 40, white);
  EXPECT_EQ(cache.rasterisations(), 3u) << "a recently used text was evicted";
  cache.get("b", 40, white);
  EXPECT_EQ(cache.rasterisations(), 4u) << "the least recently used text was kept";
}

TEST_F(TextCacheTest, ByteLimitEvictsButKeepsTheTextAboutToBeDrawn) {
  // One byte is less than any drawn text takes, so each new text evicts the one before it yet
  // stays itself.
  TextCache cache(target.renderer(), font, limits(100, 1));
  cache.get("first", 40, white);
  const TextImage second = cache.get("second", 40, white);
  EXPECT_EQ(cache.entry_count(), 1u);
  EXPECT_GT(second.width, 0);
  // Four bytes a pixel, and nothing left over from the evicted text.
  EXPECT_EQ(cache.byte_count(),
            static_cast<std::size_t>(second.width) * static_cast<std::size_t>(second.height) * 4);
}

TEST_F(TextCacheTest, FaceThatCannotBeOpenedFailsAtConstruction) {
  EXPECT_THROW(TextCache(target.renderer(), "/nonexistent/DejaVuSans.ttf"), std::runtime_error);
}

}  // namespace
}  // namespace bv
