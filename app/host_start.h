#pragma once
// HostStart: what `play` and `run` do before their first frame, once: settings and locale
// resolved, the log opened (standard error or --log FILE), the session made with its content
// checked, and the start scene's index checked. Every problem goes to standard error; an empty
// result means the command exits 2. The lines' sinks live here, beside the session they feed.
#include <memory>
#include <optional>
#include <string_view>

#include "app/app_session.h"
#include "app/host_options.h"
#include "app/line_output.h"

namespace bv {

struct HostStart {
  HostConfig config;
  std::optional<LineOutput> log;
  LineOutput standard_output = LineOutput::borrow(stdout);
  std::unique_ptr<AppSession> session;
};

void complain(std::string_view text);
std::unique_ptr<HostStart> start_host(const HostOptions& options);

}  // namespace bv
