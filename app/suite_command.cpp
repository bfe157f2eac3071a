// `beatvolt play A.script B.script ...` (or a folder): a suite. The content and settings are
// checked once, into a session that never starts; each script plays in a copy of this process
// made then (a fresh runtime every time, and nothing loaded again), or, when it draws, in this
// executable started again (which hands it to the window's program). Up to -j at a time; their
// output is printed whole, script by script in suite order, then one closing line. A JUnit report
// and a shard of the suite are for CI.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/commands.h"
#include "app/script_process.h"
#include "app/window_program.h"
#include "core/class_info.h"
#include "core/limits.h"
#include "core/output_file.h"
#include "hosts/host_start.h"
#include "hosts/interrupt.h"
#include "testing/junit_report.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The last `suite_output_kept_per_script` bytes of a script's stream, and how many came before.
std::string file_end(const fs::path& file, std::size_t& left_out) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  left_out = ec || size <= suite_output_kept_per_script
                 ? 0
                 : static_cast<std::size_t>(size - suite_output_kept_per_script);
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(left_out));
  // Sized to what is there: a suite keeps every script's ends until its report is written.
  std::string text(ec ? 0 : static_cast<std::size_t>(size) - left_out, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// The whole file onto a stream, a piece at a time.
void copy_out(const fs::path& file, std::FILE* stream) {
  std::ifstream in(file, std::ios::binary);
  char piece[1 << 16];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    std::fwrite(piece, 1, static_cast<std::size_t>(in.gcount()), stream);
  }
  std::fflush(stream);
}

std::string outcome_word(const SuiteCase& done) {
  // Stopped before it could catch the signal passed on to it: interrupted all the same.
  if (!done.report && is_interrupted_status(exit_status_of_code(done.exit_status)))
    return "interrupted";
  if (!done.report)
    return "ended with exit status " + std::to_string(done.exit_status) + " before it reported";
  switch (done.report->status) {
    case 0:
      return "held";
    case 1:
      return "failed";
    case 2:
      return "invalid";
    default:
      if (is_interrupted_status(exit_status_of_code(done.report->status))) return "interrupted";
      return "exit status " + std::to_string(done.report->status);
  }
}

std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

class Suite {
 public:
  Suite(const HostOptions& host, HostStart& started, std::vector<std::string> scripts,
        fs::path scratch, const PlayOptions& play)
      : m_host(host), m_started(started), m_scratch(std::move(scratch)), m_play(play) {
    for (std::string& script : scripts) {
      SuiteCase entry;
      entry.script = std::move(script);
      entry.started = false;
      m_cases.push_back(std::move(entry));
    }
  }

  // Plays every script, at most `jobs` at a time; false when a process could not be started
  // (those already running are stopped then).
  bool play(int jobs, bool show_progress) {
    m_start = Clock::now();
    m_show_progress = show_progress;
    ChildProcessCalls calls;
    calls.start = [this](std::size_t index) { return start(index); };
    calls.ended = [this](std::size_t index, int exit_status, double seconds) {
      finish(index, exit_status, seconds);
      print_finished();
    };
    if (show_progress) calls.progress = [this] { progress(); };
    return run_child_processes(m_cases.size(), jobs, calls);
  }

  const std::vector<SuiteCase>& cases() const { return m_cases; }
  std::size_t finished() const { return m_printed; }

 private:
  fs::path file(std::size_t index, const char* kind) const {
    return m_scratch / (std::to_string(index) + kind);
  }

  std::optional<pid_t> start(std::size_t index) {
    if (m_play.output_folder) {
      std::error_code ignored;
      fs::create_directories(kept(index, "").parent_path(), ignored);
    }
    const ScriptProcessFiles files{
        file(index, ".report"), file(index, ".out"), file(index, ".err"),
        m_play.output_folder ? kept(index, ".timeline.svg") : fs::path()};
    HostOptions host = m_host;
    host.script = m_cases[index].script;
    if (!files.timeline.empty()) host.timeline_file = files.timeline;
    const Result<pid_t> pid =
        headless_run_draws(host)
            ? start_script_process(m_host, host.script, files, m_play.update_screenshots,
                                   /*own_process_group=*/true)
            : start_copy_process([&] { return play_copy(host, files); }, files.standard_output,
                                 files.standard_error, /*own_process_group=*/true);
    if (!pid) {
      complain("beatvolt play: cannot start a process for " + m_cases[index].script + ": " +
               pid.problem().what);
      return std::nullopt;
    }
    return *pid;
  }

  // In the copy: the script as `play --quiet --report FILE` plays it.
  ExitStatus play_copy(const HostOptions& host, const ScriptProcessFiles& files) {
    PlayOptions play;
    play.scripts = {host.script};
    play.report_file = files.report;
    play.quiet = true;
    play.update_screenshots = m_play.update_screenshots;
    return run_play_on(m_started, host, play);
  }

  // Where --output keeps what a script left: its path under the folder, without ".script".
  fs::path kept(std::size_t index, const std::string& kind) const {
    fs::path relative = fs::path(m_cases[index].script).relative_path();
    if (relative.extension() == ".script") relative.replace_extension();
    return *m_play.output_folder / (relative.string() + kind);
  }

  // The script's log and output, and the images of a screenshot that did not match (the
  // runner names them in its message: "wrote A and B").
  void keep_output(std::size_t index) {
    const SuiteCase& done = m_cases[index];
    std::error_code ignored;
    auto keep = [](const fs::path& from, const fs::path& to) {
      const Result<> written = write_output_file(to, file_text(from));
      if (!written) complain("--output: " + to_text(written.problem()));
    };
    keep(file(index, ".err"), kept(index, ".log"));
    if (fs::file_size(file(index, ".out"), ignored) > 0)
      keep(file(index, ".out"), kept(index, ".stdout"));
    if (!done.report) return;
    for (const ScriptProblem& problem : done.report->problems) {
      const std::size_t wrote = problem.message.rfind("; wrote ");
      if (wrote == std::string::npos) continue;
      std::string files = problem.message.substr(wrote + 8);
      for (std::size_t at = 0; at < files.size();) {
        const std::size_t and_at = files.find(" and ", at);
        const fs::path image = files.substr(at, and_at - at);
        if (image.string().ends_with(".png") && fs::is_regular_file(image, ignored))
          keep(image, kept(index, "." + image.filename().string()));
        at = and_at == std::string::npos ? files.size() : and_at + 5;
      }
    }
  }

  // Scripts done of all, the failed ones, and the time left at the pace so far.
  void progress() const {
    const double spent = std::chrono::duration<double>(Clock::now() - m_start).count();
    std::size_t failed = 0;
    for (const std::size_t index : m_done)
      failed += m_cases[index].report && m_cases[index].report->status == 0 ? 0 : 1;
    std::string text = "suite: " + std::to_string(m_done.size()) + " of " +
                       std::to_string(m_cases.size()) + " scripts, " + std::to_string(failed) +
                       " failed";
    if (!m_done.empty()) {
      char left[48];
      std::snprintf(left, sizeof left, ", about %.0f s left",
                    spent / static_cast<double>(m_done.size()) *
                        static_cast<double>(m_cases.size() - m_done.size()));
      text += left;
    }
    LineOutput::show_status_line(text);
  }

  // Here, not in start(): that runs in a worker.
  void finish(std::size_t index, int exit_status, double seconds) {
    SuiteCase& done = m_cases[index];
    done.started = true;
    done.seconds = seconds;
    done.exit_status = exit_status;
    done.report = parse_script_report(file_text(file(index, ".report")));
    done.standard_output = file_end(file(index, ".out"), done.standard_output_left_out);
    done.standard_error = file_end(file(index, ".err"), done.standard_error_left_out);
    m_done.push_back(index);
    if (m_play.output_folder) keep_output(index);
  }

  // In suite order: a script's output once it and every one before it have ended.
  void print_finished() {
    if (m_show_progress) LineOutput::wipe_status_line();
    while (m_printed < m_cases.size() &&
           std::find(m_done.begin(), m_done.end(), m_printed) != m_done.end()) {
      const SuiteCase& done = m_cases[m_printed];
      copy_out(file(m_printed, ".out"), stdout);
      copy_out(file(m_printed, ".err"), stderr);
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.2f s", done.seconds);
      complain(done.script + ": " + outcome_word(done) + " (" + seconds + ")");
      std::fflush(stderr);
      // Gone while the others still run, rather than all at the end.
      std::error_code ignored;
      for (const char* kind : {".report", ".out", ".err"})
        fs::remove(file(m_printed, kind), ignored);
      ++m_printed;
    }
  }

  const HostOptions& m_host;
  HostStart& m_started;  // checked, never started: each copy plays on it
  fs::path m_scratch;
  const PlayOptions& m_play;
  Clock::time_point m_start;
  bool m_show_progress = false;
  std::vector<SuiteCase> m_cases;
  std::vector<std::size_t> m_done;
  std::size_t m_printed = 0;
};

}  // namespace

ExitStatus run_suite(const HostOptions& host, const PlayOptions& play) {
  if (host.log_file || host.timeline_file) {
    complain(std::string(host.log_file ? "--log" : "--timeline") +
             ": takes one script; a suite prints each script's log with its messages");
    return ExitStatus::invalid;
  }
  const ScriptSelection selection = select_scripts(play.scripts, play.filter, play.shard);
  for (const std::string& problem : selection.problems) complain(problem);
  if (!selection.problems.empty()) return ExitStatus::invalid;
  if (play.filter && selection.scripts.empty() && !play.shard) {
    complain("--filter: no script matches \"" + *play.filter + "\"");
    return ExitStatus::invalid;
  }
  // Content and settings are the same for every script: checked once, before any runs.
  // Its copies play without sound (a script that draws starts the executable again, which reads
  // the content itself), so the clips' samples are never read here.
  const std::unique_ptr<HostStart> checked = start_host(host, {}, ClipReading::header);
  if (!checked) return ExitStatus::invalid;
  std::optional<OutputFile> junit;
  if (!open_option_file("--junit", play.junit_file, junit)) return ExitStatus::invalid;
  const ScratchFolder scratch("beatvolt-suite");
  if (scratch.path().empty()) {
    complain("beatvolt play: cannot make a folder for the suite's reports");
    return ExitStatus::invalid;
  }
  if (play.output_folder) {
    std::error_code error;
    fs::create_directories(*play.output_folder, error);
    if (!fs::is_directory(*play.output_folder, error)) {
      complain("--output: cannot make the folder \"" + play.output_folder->string() + "\"");
      return ExitStatus::invalid;
    }
  }
  catch_interrupts();
  const Clock::time_point start = Clock::now();
  Suite suite(host, *checked, selection.scripts, scratch.path(), play);
  const bool started = suite.play(play.jobs, !play.quiet && ::isatty(STDERR_FILENO) != 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::size_t held = 0, failed = 0, invalid = 0, stopped = 0;
  int passed_expects = 0, failed_lines = 0;
  for (const SuiteCase& c : suite.cases()) {
    if (c.report) {
      passed_expects += c.report->passed;
      failed_lines += c.report->failed;
    }
    if (c.report && c.report->status == 0)
      ++held;
    else if (c.report && c.report->status == 1)
      ++failed;
    else if (is_interrupted_status(
                 exit_status_of_code(c.report ? c.report->status : c.exit_status)))
      ++stopped;
    else if (c.report || c.exit_status != 0)
      ++invalid;
  }
  const std::size_t not_run = suite.cases().size() - suite.finished() + stopped;
  // Every line that failed or was invalid, where it is, once more at the end of it all.
  std::vector<std::string> failures;
  for (const SuiteCase& c : suite.cases()) {
    if (!c.started || (c.report && is_interrupted_status(exit_status_of_code(c.report->status))))
      continue;
    if (!c.report) {
      failures.push_back(c.script + ": " + outcome_word(c));
      continue;
    }
    for (const ScriptProblem& problem : c.report->problems)
      failures.push_back(c.script + ":" + std::to_string(problem.line) + ": " + problem.message);
  }
  if (!failures.empty()) {
    complain("failures:");
    for (const std::string& failure : failures) complain("  " + failure);
  }
  char time_text[32];
  std::snprintf(time_text, sizeof time_text, "%.2f s", seconds);
  complain(
      "suite: " + plural(suite.cases().size(), "script", "scripts") + ", " + std::to_string(held) +
      " held, " + std::to_string(failed) + " failed, " + std::to_string(invalid) + " invalid" +
      (not_run > 0 ? ", " + std::to_string(not_run) + " interrupted or not run" : std::string()) +
      "; " + std::to_string(passed_expects) + " passed, " + std::to_string(failed_lines) +
      " failed (" + time_text + ")");
  if (play.junit_file) {
    junit->write(junit_xml(suite.cases(), seconds));
    if (Result<> written = junit->finish(); !written) {
      complain("--junit: " + to_text(written.problem()));
      return ExitStatus::invalid;
    }
  }
  if (!started) return ExitStatus::invalid;
  if (interrupted()) return interrupted_status();
  if (invalid > 0) return ExitStatus::invalid;
  return failed > 0 ? ExitStatus::failed : ExitStatus::held;
}

}  // namespace bv
