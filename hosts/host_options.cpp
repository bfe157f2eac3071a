/*
 * Resolves the command line's options into the config a runtime starts with. Settings come first,
 * from the defaults or a file, and the options are then checked and laid over them. Problems are
 * gathered in one list, so the user sees them together; an unreadable settings file is the
 * exception and returns at once. The config is returned only when that list is empty.
 */
#include "hosts/host_options.h"

#include "engine/frame_clock.h"
#include "engine/locale_format.h"
#include "sim/share_outbox.h"

namespace bv {

Result<HostConfig> resolve_host_config(const HostOptions& options) {
  struct {
    HostConfig config;
    std::vector<Problem> problems;
  } load;
  load.config.settings = default_settings();
  if (options.settings_file) {
    SettingsLoad settings = load_settings(*options.settings_file);
    if (any_unreadable(settings.problems)) return std::move(settings.problems);
    load.config.settings = std::move(settings.settings);
    load.problems = std::move(settings.problems);
    if (Result<> known = check_locale_tag(load.config.settings.locale); !known) {
      Problem problem = known.problem();
      problem.file = options.settings_file->string();
      problem.where = "locale";
      load.problems.push_back(std::move(problem));
    }
  }
  // Naming settings_file below relies on the default settings having an empty outbox: a non-empty
  // one is taken to come from the file.
  if (const std::string& outbox = load.config.settings.share_outbox; !outbox.empty()) {
    if (Result<> usable = check_outbox(outbox); !usable) {
      load.problems.push_back(
          {options.settings_file->string(), "share.outbox", "the outbox " + usable.problem().what});
    }
  }
  if (options.platform) {
    if (Result<> platform = check_platform(*options.platform); !platform)
      load.problems.push_back({"", "--platform", platform.problem().what});
    // A platform that failed its check is stored too, but the problem just added keeps this config
    // from being returned.
    load.config.settings.app.platform = *options.platform;
  }
  if (options.locale) {
    if (Result<> known = check_locale_tag(*options.locale); !known) {
      Problem problem = known.problem();
      problem.where = "--locale";
      load.problems.push_back(std::move(problem));
    }
  }
  if (!usable_frame_delta(options.delta_seconds)) {
    load.problems.push_back(
        {"", "--dt", "the frame delta is " + std::string(frame_delta_range) + " seconds"});
  }
  if (!usable_fixed_delta(options.fixed_delta_seconds)) {
    load.problems.push_back({"", "--fixed-dt", "the fixed step is 0.0001 ... 1 seconds"});
  }
  const std::string& tag = options.locale ? *options.locale : load.config.settings.locale;
  load.config.number_format = number_format_for_locale(tag);
  if (!load.problems.empty()) return std::move(load.problems);
  return std::move(load.config);
}

}  // namespace bv
