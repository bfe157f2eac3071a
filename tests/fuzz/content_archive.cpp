/*
 * Turns one fuzz input into a folder of files. unpack() empties the folder and cuts the text at
 * the markers; write_file() stores a piece only when stays_inside() accepts its path. The folder's
 * name carries the process id, so processes running side by side keep apart, while archives within
 * one process share a folder.
 */
#include "tests/fuzz/content_archive.h"

#include <fstream>
#include <string>

#include <unistd.h>

namespace bv::fuzz {
namespace {

constexpr std::string_view marker = "\n//// ";

bool stays_inside(const std::filesystem::path& relative) {
  if (relative.empty() || relative.is_absolute()) return false;
  for (const auto& part : relative) {
    if (part == "..") return false;
  }
  return true;
}

void write_file(const std::filesystem::path& folder, std::string_view name, std::string_view text) {
  const std::filesystem::path relative{std::string(name)};
  if (!stays_inside(relative)) return;
  const std::filesystem::path file = folder / relative;
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

ContentArchive::ContentArchive()
    : m_folder(std::filesystem::temp_directory_path() /
               ("beatvolt-fuzz-" + std::to_string(::getpid()))) {}

ContentArchive::~ContentArchive() {
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

const std::filesystem::path& ContentArchive::unpack(std::string_view input) {
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
  std::filesystem::create_directories(m_folder, ignored);
  std::string_view name = "build.json";
  while (true) {
    const std::size_t next = input.find(marker);
    // Without another marker `next` is npos, and substr() then takes all that is left.
    write_file(m_folder, name, input.substr(0, next));
    if (next == std::string_view::npos) break;
    input.remove_prefix(next + marker.size());
    const std::size_t end = input.find('\n');
    // A name line that ends the input without a newline still makes a file, an empty one.
    name = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
  }
  return m_folder;
}

}  // namespace bv::fuzz
