#pragma once
// A content folder packed into one fuzz input: the text up to the first marker line is
// build.json; each line "//// RELATIVE/PATH" starts the next file (JSON never starts a line with
// it, so scene texts pack as they are). unpack() writes the files into a folder of its own,
// emptied first; a path that is absolute or climbs out with ".." is left out.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace bv::fuzz {

class ContentArchive {
 public:
  ContentArchive();  // a fresh folder under the system's temporary folder
  ContentArchive(const ContentArchive&) = delete;
  ContentArchive& operator=(const ContentArchive&) = delete;
  ~ContentArchive();  // removes it

  const std::filesystem::path& unpack(std::string_view input);

 private:
  std::filesystem::path m_folder;
};

std::string_view as_text(const std::uint8_t* data, std::size_t size);

}  // namespace bv::fuzz
