#pragma once
// A fresh, empty directory under the system's temp folder for one test, removed with everything
// in it when the test ends. Unique per process and per instance, so test runs in parallel (and
// several build trees at once) never share one.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace bv::test {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    const std::string name =
        "beatvolt_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1));
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }

  // Writes `bytes` to `name` inside the directory and returns the file's path.
  std::filesystem::path write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = m_path / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace bv::test
