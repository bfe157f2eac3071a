#pragma once
// HostStart: what `play`, `run` and `monkey` do before their first frame, once: settings and locale
// resolved, the log opened (standard error or --log FILE) and the timeline's file, the session made
// with its content checked, and the start scene's index checked. Every problem goes to standard
// error; an empty result means the command exits 2. The lines' sinks live here, beside the session
// they feed.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/exit_status.h"
#include "core/output_file.h"
#include "hosts/app_session.h"
#include "hosts/host_options.h"
#include "hosts/line_output.h"

namespace bv {

struct HostStart {
  HostConfig config;
  std::optional<LineOutput> log;
  LineOutput standard_output = LineOutput::borrow(stdout);
  std::unique_ptr<AppSession> session;
  std::optional<OutputFile> timeline;  // --timeline: opened here, written when the run ends
};

// Where the session's lines go instead of the host's log and standard output (the monkey watches
// the log and drops the rest); an empty sink keeps the host's own.
struct SessionSinks {
  LineSink log;
  LineSink standard_output;
};

void complain(std::string_view text);
// The file an option names ("--junit"), made into `out` when the option names one: false, and
// the reason said under the option's name, when it cannot be.
bool open_option_file(std::string_view option, const std::optional<std::filesystem::path>& file,
                      std::optional<OutputFile>& out);
// `reading`: as AppSession::load_content.
std::unique_ptr<HostStart> start_host(const HostOptions& options, SessionSinks sinks = {},
                                      ClipReading reading = ClipReading::samples);
// Puts the log file in place: a log that could not be written whole turns a run that held into
// an invalid one. Returns the status to exit with.
ExitStatus finish_host(HostStart& host, ExitStatus status);

}  // namespace bv
