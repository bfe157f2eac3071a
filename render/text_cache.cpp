#include "render/text_cache.h"

#include <functional>
#include <stdexcept>

namespace bv {

std::size_t TextCache::KeyHash::operator()(const Key& key) const {
  const std::uint32_t color = (std::uint32_t{key.color.r} << 24) |
                              (std::uint32_t{key.color.g} << 16) |
                              (std::uint32_t{key.color.b} << 8) | std::uint32_t{key.color.a};
  std::size_t hash = std::hash<std::string_view>{}(key.text);
  hash ^= std::hash<std::uint64_t>{}((std::uint64_t{color} << 32) |
                                     static_cast<std::uint32_t>(key.size_px)) +
          0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  return hash;
}

TextCache::TextCache(SDL_Renderer& renderer, std::filesystem::path font_file,
                     TextCacheLimits limits)
    : m_renderer(&renderer), m_font_file(std::move(font_file)), m_limits(limits) {
  // Fail at construction, not at the first label.
  font(40);
}

TextCache::~TextCache() {
  m_index.clear();
  m_entries.clear();  // textures before faces; faces before the library
  m_fonts.clear();
}

TextImage TextCache::get(std::string_view text, int size_px, Color color) {
  if (text.empty()) return {};
  if (auto found = m_index.find(Key{text, size_px, color}); found != m_index.end()) {
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->image;
  }
  m_entries.push_front(Entry{std::string(text), size_px, color, nullptr, {}, 0});
  Entry& entry = m_entries.front();
  rasterise(entry);
  m_index.emplace(Key{entry.text, entry.size_px, entry.color}, m_entries.begin());
  m_bytes += entry.bytes;
  evict_to_limits();
  return entry.image;
}

TTF_Font* TextCache::font(int size_px) {
  auto& slot = m_fonts[size_px];
  if (!slot) {
    slot.reset(TTF_OpenFont(m_font_file.c_str(), size_px));
    if (!slot) {
      m_fonts.erase(size_px);
      throw std::runtime_error("cannot open the text face " + m_font_file.string() + ": " +
                               TTF_GetError());
    }
  }
  return slot.get();
}

void TextCache::rasterise(Entry& entry) {
  ++m_rasterisations;
  const SDL_Color color{entry.color.r, entry.color.g, entry.color.b, entry.color.a};
  // A text the face cannot render stays in the cache as "nothing to draw", so it is not retried
  // every frame.
  const SurfacePtr surface(TTF_RenderUTF8_Blended(font(entry.size_px), entry.text.c_str(), color));
  if (!surface) return;
  entry.texture.reset(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
  if (!entry.texture) return;
  entry.image = TextImage{entry.texture.get(), surface->w, surface->h};
  entry.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
}

void TextCache::evict_to_limits() {
  // The newest entry stays even when it alone is over the byte limit: it is about to be drawn.
  while (m_entries.size() > 1 &&
         (m_entries.size() > m_limits.max_entries || m_bytes > m_limits.max_bytes)) {
    Entry& last = m_entries.back();
    m_index.erase(Key{last.text, last.size_px, last.color});
    m_bytes -= last.bytes;
    m_entries.pop_back();
  }
}

}  // namespace bv
