#pragma once
// TextCache: text rasterised once per distinct (text, size, colour) and kept as a texture of one
// SDL renderer, least recently used first out.
//
// A hit moves the entry to the front and allocates nothing, so a steady frame costs lookups only;
// rasterisations() counts the misses, for tests and benchmarks. Faces are opened once per pixel
// size. Lifetime: the cache must be destroyed before the SDL renderer it draws for. Main loop only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/color.h"
#include "render/sdl_handles.h"

namespace bv {

struct TextCacheLimits {
  std::size_t max_entries = 512;
  std::size_t max_bytes = 32u << 20;  // texture pixels, 4 bytes each
};

// A rasterised text; width 0 when there is nothing to draw (an empty text, or one the face could
// not rasterise).
struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

class TextCache {
 public:
  // Throws std::runtime_error when the face cannot be opened.
  TextCache(SDL_Renderer& renderer, std::filesystem::path font_file, TextCacheLimits limits = {});
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The image of `text` at `size_px` in `color`; valid until the next call.
  TextImage get(std::string_view text, int size_px, Color color);

  std::uint64_t rasterisations() const { return m_rasterisations; }
  std::size_t entry_count() const { return m_entries.size(); }
  std::size_t byte_count() const { return m_bytes; }

 private:
  struct Key {
    std::string_view text;  // points into the entry's own string
    int size_px;
    Color color;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    std::string text;
    int size_px;
    Color color;
    TexturePtr texture;
    TextImage image;
    std::size_t bytes = 0;
  };

  TTF_Font* font(int size_px);
  void rasterise(Entry& entry);
  void evict_to_limits();

  TtfLibrary m_library;  // first: outlives the faces
  SDL_Renderer* m_renderer;
  std::filesystem::path m_font_file;
  TextCacheLimits m_limits;
  std::map<int, FontPtr> m_fonts;
  std::list<Entry> m_entries;  // most recently used first; nodes never move, so keys stay valid
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_index;
  std::size_t m_bytes = 0;
  std::uint64_t m_rasterisations = 0;
};

}  // namespace bv
