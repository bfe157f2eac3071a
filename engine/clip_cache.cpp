#include "engine/clip_cache.h"

namespace bv {

const Result<ClipHandle>& ClipCache::get(std::string_view relative_path) {
  // "sounds/./kick.wav" and "sounds/kick.wav" are one file, loaded once.
  const std::string key = std::filesystem::path(relative_path).lexically_normal().generic_string();
  if (auto known = m_clips.find(key); known != m_clips.end()) return known->second;
  return m_clips.emplace(key, load_wav_clip(m_folder / key, m_reading)).first->second;
}

}  // namespace bv
