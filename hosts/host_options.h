#pragma once
// The options every subcommand shares (`play`, `run`, `check`), as the command line gave them,
// and what they resolve to before a runtime is made.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "core/result.h"
#include "engine/settings.h"

namespace bv {

struct HostOptions {
  std::filesystem::path content = "content";
  int scene = 0;
  std::optional<std::filesystem::path> settings_file;
  std::optional<std::string> platform;
  std::optional<std::string> locale;
  float delta_seconds = 1.0f / 60.0f;
  bool delta_given = false;  // --dt on the command line: the window runs on that fixed delta
  float fixed_delta_seconds = 0.02f;
  std::optional<std::filesystem::path> log_file;
  std::optional<std::filesystem::path> timeline_file;
  std::optional<std::filesystem::path> record_file;  // run: the user's actions as a script
  std::string script;                                // a file, or "-" for standard input
  bool inspect = false;                              // run: the inspector open from the start
};

// What a host starts a runtime with.
struct HostConfig {
  Settings settings;
  NumberFormat number_format;
};

// Settings (the file over the defaults, then --platform), the locale (--locale, else the
// settings' `locale`, else the environment's) and the frame deltas, all checked: the config, or
// every problem (where: a settings key, or the option, "--locale"); a settings file that cannot
// be read at all is the one problem then, of kind `unreadable`.
Result<HostConfig> resolve_host_config(const HostOptions& options);

}  // namespace bv
