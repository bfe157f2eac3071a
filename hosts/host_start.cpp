/*
 * Prepares what a run needs before its first frame and closes its log afterwards. start_host works
 * in stages (options, log, timeline, session, content, start scene), and a stage that fails prints
 * its problems and returns null. The session comes after the output files because its sinks write
 * through the host's outputs. finish_host later folds a failed log into the exit status.
 */
#include "hosts/host_start.h"

#include <cstdio>
#include <string>

namespace bv {

void complain(std::string_view text) {
  LineOutput::borrow(stderr).write(text);
}

bool open_option_file(std::string_view option, const std::optional<std::filesystem::path>& file,
                      std::optional<OutputFile>& out) {
  // An option that was not given is a success and leaves `out` as it was.
  if (!file) return true;
  Result<OutputFile> opened = OutputFile::create(*file);
  if (!opened) {
    complain(std::string(option) + ": " + to_text(opened.problem()));
    return false;
  }
  out = std::move(*opened);
  return true;
}

std::unique_ptr<HostStart> start_host(const HostOptions& options, SessionSinks sinks,
                                      ClipReading reading) {
  const Result<HostConfig> loaded = resolve_host_config(options);
  if (!loaded) {
    for (const Problem& problem : loaded.problems()) complain(to_text(problem));
    return nullptr;
  }

  auto host = std::make_unique<HostStart>();
  host->config = *loaded;
  // Setting standard error first means `log` always holds a value in a returned host; the sink
  // below and finish_host dereference it unchecked.
  host->log = LineOutput::borrow(stderr);
  if (options.log_file) {
    Result<LineOutput> log = LineOutput::create(*options.log_file);
    if (!log) {
      complain("--log: " + to_text(log.problem()));
      return nullptr;
    }
    host->log = std::move(*log);
  }
  if (!open_option_file("--timeline", options.timeline_file, host->timeline)) return nullptr;
  // The raw pointer survives the return, since moving the unique_ptr leaves the HostStart itself
  // where it is on the heap.
  HostStart* outputs = host.get();  // the session's sinks write through the host that owns them
  if (!sinks.log) sinks.log = [outputs](std::string_view line) { outputs->log->write(line); };
  if (!sinks.standard_output) {
    sinks.standard_output = [outputs](std::string_view line) {
      outputs->standard_output.write(line);
    };
  }
  host->session =
      std::make_unique<AppSession>(host->config, options.fixed_delta_seconds, std::move(sinks.log),
                                   std::move(sinks.standard_output));
  const Result<Content>& content = host->session->load_content(options.content, reading);
  if (!content) {
    for (const Problem& problem : content.problems()) complain(to_text(problem));
    return nullptr;
  }
  const int scenes = static_cast<int>(content->scenes.size());
  // With 3 scenes, 0 to 2 pass, while -1 and 3 are refused.
  if (options.scene < 0 || options.scene >= scenes) {
    complain("--scene: build index " + std::to_string(options.scene) +
             " names no scene (the build list has " + std::to_string(scenes) + ")");
    return nullptr;
  }
  return host;
}

ExitStatus finish_host(HostStart& host, ExitStatus status) {
  if (Result<> finished = host.log->finish(); !finished) {
    complain("--log: " + to_text(finished.problem()));
    // Any other status is kept, so a log failure does not hide how the run ended.
    if (status == ExitStatus::held) status = ExitStatus::invalid;
  }
  return status;
}

}  // namespace bv
