#pragma once
// Settings: the TOML file of `--settings FILE` (docs/content-format.md, "Settings"), read
// over the built-in defaults and checked before the first frame.
//
// Pure functions, any thread. Loading never stops at the first mistake: every unknown key, wrong
// type and identifier not of its form is one problem naming the key, so `check` can print them
// all. The settings returned are the defaults overlaid with every value that had the right type;
// they are only meant to be used when there are no problems.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_settings.h"
#include "core/network_settings.h"
#include "core/result.h"

namespace bv {

struct Settings {
  AppSettings app;
  std::string locale;  // empty: the environment's; its validity is the caller's check
  NetworkSettings network;
  std::string share_outbox;  // folder where shared sheets are saved; empty: none
};

struct SettingsLoad {
  Settings settings;
  std::vector<Problem> problems;  // where: the dotted key, e.g. "ads.app_id", with
                                  // " (line:column)" when known
};

// The simulated network's fixed publisher prefix of every ad identifier.
inline constexpr std::string_view ad_publisher_prefix = "sim-ad-pub-";

// The running platforms the app may see: Android is the one its store links are for.
inline constexpr std::array<std::string_view, 3> known_platforms = {"android", "ios", "desktop"};
// Whether `name` is one of them; the problem lists them.
Result<> check_platform(std::string_view name);

// Neutral placeholders of the right forms; no real account identifiers.
Settings default_settings();

// A missing file or one that is not a plain file is a problem of kind `unreadable`; a file that
// cannot be read through or is malformed TOML is a problem too (with line:column for the latter).
SettingsLoad load_settings(const std::filesystem::path& file);
SettingsLoad parse_settings(std::string_view toml_text, std::string_view file_name);

// The forms of the values: ad identifiers (one publisher number for all four), the test device,
// the store host, the network's numbers. `where` is the bare dotted key.
std::vector<Problem> check_settings(const Settings& settings, std::string_view file_name);

}  // namespace bv
