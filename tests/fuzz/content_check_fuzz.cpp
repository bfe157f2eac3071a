// The content loader as `beatvolt check` runs it: the build list and every scene it names, over
// the full registry. Any input gives problems or content, never a crash.
#include "hosts/app_session.h"
#include "hosts/host_options.h"
#include "tests/fuzz/content_archive.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bv::fuzz::ContentArchive archive;
  const std::filesystem::path& folder = archive.unpack(bv::fuzz::as_text(data, size));
  bv::HostConfig config;
  bv::AppSession session(config, 0.02f, {}, {});
  const bv::Result<bv::Content>& load = session.load_content(folder);
  if (!load) {
    for (const bv::Problem& problem : load.problems()) (void)bv::to_text(problem);
  }
  return 0;
}
