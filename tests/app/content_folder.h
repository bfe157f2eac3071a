#pragma once
// A content folder for one test, written from strings (build list, scenes) and made-up WAV clips,
// removed when the test ends.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace bv::test {

// A valid 16-bit mono PCM WAV file of that length.
inline std::string wav_bytes(float seconds, int rate = 8000) {
  const auto samples = static_cast<std::uint32_t>(std::lround(seconds * static_cast<float>(rate)));
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](std::uint16_t v) {
    for (int i = 0; i < 2; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  out += "RIFF";
  u32(36 + samples * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(samples * 2);
  out.append(samples * 2, '\0');
  return out;
}

class ContentFolder {
 public:
  const std::filesystem::path& path() const { return m_dir.path(); }

  std::filesystem::path file(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories((m_dir.path() / relative).parent_path());
    return m_dir.write(relative, bytes);
  }
  void clip(const std::string& relative, float seconds) const {
    file(relative, wav_bytes(seconds));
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
