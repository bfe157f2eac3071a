// The suite's folder walk: a folder unpacked from the input (as the content targets unpack
// theirs), then the scripts chosen from it as `beatvolt play FOLDER` chooses them, with a filter
// and a shard taken from the input's first line ("FILTER I/N"; either may be left out).
#include <optional>
#include <string>

#include "testing/script_selection.h"
#include "tests/fuzz/content_archive.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bv::fuzz::ContentArchive archive;
  const std::string_view input = bv::fuzz::as_text(data, size);
  const std::string first(input.substr(0, input.find('\n')));
  const std::filesystem::path& folder = archive.unpack(input);
  std::optional<std::string> filter;
  std::optional<bv::Shard> shard;
  if (const std::size_t space = first.find(' '); space != std::string::npos) {
    filter = first.substr(0, space);
    shard = bv::parse_shard(first.substr(space + 1));
  } else if (!first.empty()) {
    filter = first;
  }
  (void)bv::select_scripts({folder.string()}, filter, shard);
  (void)bv::select_scripts({folder.string(), (folder / "build.json").string()}, std::nullopt,
                           std::nullopt);
  return 0;
}
