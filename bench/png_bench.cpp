// PNG encoding of a 1080x1920 screen: the budget is 40 ms, so a share press does not freeze
// frames. Figures and how to run: docs/performance.md, "PNG encoding".
//
// Three deterministic images:
//   app_screen    dark flat panels, anti-aliased glyph rows, gradients, small grainy thumbnails
//   photo_screen  the same screen under a 1080x1080 grainy "album art" hero image
//   noise         every byte random, alpha too: the worst case
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "image/png_encoder.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The state must start non-zero, because shifts and xors turn zero into zero for good. Each draw
// advances it, so adding, removing or reordering draws changes all the random content that
// follows.
struct Rng {  // xorshift64: the same images on every machine
  std::uint64_t state;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

class Canvas {
 public:
  Canvas(int width, int height) : m_image(width, height) {}
  bv::Image& image() { return m_image; }

  // Pixels off the canvas are dropped, so callers may draw past an edge. Colours must already be 0
  // to 255, since the narrowing cast would wrap them.
  void blend(int x, int y, int r, int g, int b, int alpha) {
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height() || alpha <= 0) {
      return;
    }
    const int a = std::min(alpha, 255);
    std::uint8_t* p = &m_image.pixels()[(static_cast<std::size_t>(y) * m_image.width() + x) * 4];
    // Adding 127 rounds the division to nearest: 250 over 22 at alpha 70 gives (22 * 185 + 250 *
    // 70 + 127) / 255 = 85.
    p[0] = static_cast<std::uint8_t>((p[0] * (255 - a) + r * a + 127) / 255);
    p[1] = static_cast<std::uint8_t>((p[1] * (255 - a) + g * a + 127) / 255);
    p[2] = static_cast<std::uint8_t>((p[2] * (255 - a) + b * a + 127) / 255);
    p[3] = 255;
  }
  void fill(int x0, int y0, int x1, int y1, int r, int g, int b) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        blend(x, y, r, g, b, 255);
      }
    }
  }
  // A rounded rectangle with an anti-aliased edge.
  void rounded(int x0, int y0, int x1, int y1, int radius, int r, int g, int b) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // The nearest point of the rectangle inset by the radius. Along the straight sides only
        // one axis differs, so one distance serves both sides and corners.
        const float cx = static_cast<float>(std::clamp(x, x0 + radius, x1 - 1 - radius));
        const float cy = static_cast<float>(std::clamp(y, y0 + radius, y1 - 1 - radius));
        const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) -
                        static_cast<float>(radius);
        // d is negative inside the outline. Coverage falls from full at d = -0.5 to none at d =
        // 0.5, so a pixel exactly on the outline gets alpha 127.
        blend(x, y, r, g, b, static_cast<int>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f));
      }
    }
  }
  // A photo-like square: a diagonal colour gradient with +-`grain` of noise.
  void photo(Rng& rng, int x0, int y0, int size, int grain) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // A grain of 12 draws 0 to 24 and shifts it to -12 to 12. All three channels share the
        // value, so the grain varies brightness rather than hue.
        const int n = rng.below(2 * grain + 1) - grain;
        // Multiplying before dividing keeps the ramp at 0 to 179 for a 180 or a 1080 pixel square
        // alike.
        const int u = x * 180 / size;
        const int v = y * 180 / size;
        blend(x0 + x, y0 + y, std::clamp(40 + u + n, 0, 255),
              std::clamp(120 + (v - u) / 3 + n, 0, 255), std::clamp(200 - v + n, 0, 255), 255);
      }
    }
  }
  // A row of random 5x7 glyphs scaled up, with a soft one-pixel edge; some cells are spaces.
  void text(Rng& rng, int x, int y, int glyphs, int scale, int r, int g, int b) {
    for (int i = 0; i < glyphs; ++i) {
      // Five columns plus one blank make the six-cell advance. A space keeps its place too.
      const int gx = x + i * 6 * scale;
      if (rng.below(7) == 0) {
        continue;
      }
      // The low 35 bits are the glyph, one per cell, row by row.
      const std::uint64_t bits = rng.next();
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (((bits >> (row * 5 + col)) & 1) == 0) {
            continue;
          }
          // Each lit cell spills one pixel over its neighbours. Where that lands on a solid pixel
          // of the same glyph, blending a colour over itself leaves it unchanged, so strokes stay
          // solid inside.
          for (int sy = -1; sy <= scale; ++sy) {
            for (int sx = -1; sx <= scale; ++sx) {
              const bool edge = sy < 0 || sx < 0 || sy == scale || sx == scale;
              blend(gx + col * scale + sx, y + row * scale + sy, r, g, b, edge ? 70 : 255);
            }
          }
        }
      }
    }
  }

 private:
  bv::Image m_image;
};

bv::Image app_screen(bool photo_hero) {
  Canvas c(kWidth, kHeight);
  Rng rng{0x9E3779B97F4A7C15ull};
  for (int y = 0; y < kHeight; ++y) {  // background: a slow vertical gradient
    // Integer division makes ten flat bands of 192 rows, from 22 down to 13.
    const int v = 22 - 10 * y / kHeight;
    c.fill(0, y, kWidth, y + 1, v, v + 2, v + 6);
  }
  for (int y = 0; y < 180; ++y) {  // header: a horizontal gradient
    for (int x = 0; x < kWidth; ++x) {
      c.blend(x, y, 90 + 60 * x / kWidth, 40, 200 - 80 * x / kWidth, 255);
    }
  }
  c.text(rng, 60, 60, 14, 6, 250, 250, 255);
  int top = 220;
  if (photo_hero) {
    // These draws come before the cards', so the cards' glyphs and grain differ from those of the
    // screen without the hero.
    c.photo(rng, 0, 180, kWidth, 12);  // rows 180 to 1259
    c.text(rng, 60, 1160, 16, 6, 250, 250, 255);
    top = 1290;
  }
  // Stops above the progress bar at row 1700: five cards from row 220, or a single one from 1290.
  for (int y0 = top; y0 + 220 <= kHeight - 240; y0 += 250) {  // cards
    c.rounded(40, y0, kWidth - 40, y0 + 220, 24, 30, 33, 42);
    c.photo(rng, 60, y0 + 20, 180, 12);
    c.text(rng, 270, y0 + 40, 22, 4, 230, 230, 235);
    c.text(rng, 270, y0 + 90, 30, 3, 150, 155, 165);
    c.text(rng, 270, y0 + 140, 26, 3, 150, 155, 165);
  }
  const int bar = kHeight - 220;  // a progress bar and a round play button
  c.rounded(60, bar, kWidth - 60, bar + 16, 8, 50, 52, 60);
  for (int x = 60; x < 60 + (kWidth - 120) * 2 / 3; ++x) {
    for (int y = bar; y < bar + 16; ++y) {
      c.blend(x, y, 255, 80 + 100 * x / kWidth, 60, 255);
    }
  }
  const int cx = kWidth / 2;
  const int cy = kHeight - 110;
  const int radius = 70;
  // The two-pixel margin takes in the soft edge, which ends at a distance of 70.5.
  for (int y = cy - radius - 2; y <= cy + radius + 2; ++y) {
    for (int x = cx - radius - 2; x <= cx + radius + 2; ++x) {
      const float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
      const int a =
          static_cast<int>(std::clamp(static_cast<float>(radius) + 0.5f - d, 0.0f, 1.0f) * 255.0f);
      c.blend(x, y, 255, static_cast<int>(200 - d), 80, a);
    }
  }
  return c.image();
}

bv::Image noise() {
  bv::Image image(kWidth, kHeight);
  Rng rng{0x243F6A8885A308D3ull};
  auto& px = image.pixels();
  for (std::size_t i = 0; i < px.size(); ++i) {
    // One draw per byte, taking its top eight bits.
    px[i] = static_cast<std::uint8_t>(rng.next() >> 56);
  }
  return image;
}

void encode(benchmark::State& state, const bv::Image& image) {
  std::size_t size = 0;
  for (auto _ : state) {
    // The result is created and destroyed inside the loop, so its allocation and release are timed
    // too.
    std::vector<std::uint8_t> png = bv::encode_png(image);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
    benchmark::ClobberMemory();
  }
  state.counters["png_bytes"] = static_cast<double>(size);
  // Throughput counts raw pixel bytes, not PNG bytes: 1080 * 1920 * 4 = 8294400 per iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(image.pixels().size()));
}

void BM_EncodePng_AppScreen(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count. The
  // static image is drawn once, before the timed loop.
  static const bv::Image image = app_screen(false);
  encode(state, image);
}
void BM_EncodePng_PhotoScreen(benchmark::State& state) {
  static const bv::Image image = app_screen(true);
  encode(state, image);
}
void BM_EncodePng_Noise(benchmark::State& state) {
  static const bv::Image image = noise();
  encode(state, image);
}

}  // namespace

BENCHMARK(BM_EncodePng_AppScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng_PhotoScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng_Noise)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
