// The settings reader as `--settings FILE` runs it: the TOML parsed over the defaults, every
// value checked, then the locale resolved as the hosts resolve it.
#include "engine/locale_format.h"
#include "engine/settings.h"
#include "tests/fuzz/content_archive.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bv::SettingsLoad load = bv::parse_settings(bv::fuzz::as_text(data, size), "fuzz.toml");
  if (bv::check_locale_tag(load.settings.locale))
    (void)bv::number_format_for_locale(load.settings.locale);
  return 0;
}
