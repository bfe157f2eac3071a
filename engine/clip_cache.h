#pragma once
// ClipCache: the audio clips of one content folder, each file loaded once however many fields
// name it (and a bad file reported with the same error at every place that names it).
// Paths are relative to the content folder. One thread at a time.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/wav_clip.h"

namespace bv {

class ClipCache {
 public:
  explicit ClipCache(std::filesystem::path folder, ClipReading reading = ClipReading::samples)
      : m_folder(std::move(folder)), m_reading(reading) {}

  const Result<ClipHandle>& get(std::string_view relative_path);
  std::size_t size() const { return m_clips.size(); }

 private:
  std::filesystem::path m_folder;
  ClipReading m_reading;
  std::map<std::string, Result<ClipHandle>, std::less<>> m_clips;  // by normalised relative path
};

}  // namespace bv
