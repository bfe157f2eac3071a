#pragma once
// A content folder for one test, written from strings (build list, scenes) and made-up WAV clips,
// removed when the test ends.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/wav_writer.h"
#include "tests/support/temp_dir.h"

namespace bv::test {

// A silent 16-bit mono PCM WAV file of that length.
inline std::string silent_wav(float seconds, int rate = 8000) {
  const auto samples = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate)));
  return wav_bytes(std::vector<std::int16_t>(samples), rate);
}

class ContentFolder {
 public:
  const std::filesystem::path& path() const { return m_dir.path(); }

  std::filesystem::path file(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories((m_dir.path() / relative).parent_path());
    return m_dir.write(relative, bytes);
  }
  void clip(const std::string& relative, float seconds) const {
    file(relative, silent_wav(seconds));
  }

  // build.json naming scenes/main.json, which holds these root objects.
  void single_scene(const std::string& objects_json, const std::string& name = "Main") const {
    file("build.json", R"({ "scenes": ["scenes/main.json"] })");
    file("scenes/main.json", R"({ "name": ")" + name + R"(", "objects": )" + objects_json + " }");
  }

 private:
  TempDir m_dir;
};

}  // namespace bv::test
