// `beatvolt monkey --seeds A..B`: a campaign. Each seed is one monkey in a process of its own
// (this same executable, `monkey --seed S --shrink`), up to -j at a time; a seed that breaks an
// invariant keeps its saved and shrunk scripts in the --save folder. A JUnit report has one test
// case per seed, a broken one with its shrunk script attached; --shard takes every N-th seed.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/commands.h"
#include "app/script_process.h"
#include "core/output_file.h"
#include "hosts/host_start.h"
#include "hosts/interrupt.h"
#include "hosts/line_output.h"
#include "script/script_report.h"
#include "testing/junit_report.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

struct SeedRun {
  std::uint64_t seed = 0;
  bool started = false;
  bool ended = false;
  int exit_status = 0;
  std::optional<ScriptReport> report;
  double seconds = 0.0;
  std::string standard_output;
  std::string standard_error;
  fs::path script;  // the saved script in the save folder, when the seed broke
  fs::path shrunk;  // its shrunk script, when there is one

  bool broke() const { return report && report->status == 1; }
  bool held() const { return report && report->status == 0; }
};

class Campaign {
 public:
  Campaign(const HostOptions& host, const MonkeyOptions& monkey,
           const std::vector<std::uint64_t>& seeds, fs::path scratch, fs::path save)
      : m_host(host), m_monkey(monkey), m_scratch(std::move(scratch)), m_save(std::move(save)) {
    for (const std::uint64_t seed : seeds) {
      SeedRun run;
      run.seed = seed;
      m_runs.push_back(std::move(run));
    }
  }

  // Every seed, at most `jobs` at a time; false when a process could not be started (those
  // already running are stopped then).
  bool play(int jobs, bool show_progress) {
    m_start = Clock::now();
    ChildProcessCalls calls;
    calls.start = [this](std::size_t index) { return start(index); };
    calls.ended = [this](std::size_t index, int exit_status, double seconds) {
      finish(index, exit_status, seconds);
    };
    if (show_progress) calls.progress = [this] { progress(); };
    return run_child_processes(m_runs.size(), jobs, calls);
  }

  const std::vector<SeedRun>& runs() const { return m_runs; }

 private:
  fs::path file(std::uint64_t seed, const char* kind) const {
    return m_scratch / ("monkey-" + std::to_string(seed) + kind);
  }
  // A seed saves its script in the save folder, so its replay line names where it stays.
  fs::path saved(std::uint64_t seed, const char* kind) const {
    return m_save / ("monkey-" + std::to_string(seed) + kind);
  }

  std::optional<pid_t> start(std::size_t index) {
    SeedRun& run = m_runs[index];
    std::vector<std::string> args{"beatvolt",  "monkey",
                                  "--content", m_host.content.string(),
                                  "--scene",   std::to_string(m_host.scene)};
    if (m_host.settings_file)
      args.insert(args.end(), {"--settings", m_host.settings_file->string()});
    args.insert(args.end(),
                {"--seed", std::to_string(run.seed), "--hours", query_text(m_monkey.hours),
                 "--save", saved(run.seed, ".script").string(), "--shrink", "--report",
                 file(run.seed, ".report").string()});
    std::error_code ignored;
    fs::remove(saved(run.seed, ".min.script"), ignored);  // one from an earlier campaign
    const Result<pid_t> pid = start_own_process(args, file(run.seed, ".out"),
                                                file(run.seed, ".err"), /*own_process_group=*/true);
    if (!pid) {
      complain("beatvolt monkey: cannot start a process for seed " + std::to_string(run.seed) +
               ": " + pid.problem().what);
      return std::nullopt;
    }
    return *pid;
  }

  // Here, not in start(): that runs in a worker.
  void finish(std::size_t index, int exit_status, double seconds) {
    SeedRun& run = m_runs[index];
    run.started = true;
    run.ended = true;
    run.seconds = seconds;
    run.exit_status = exit_status;
    run.report = parse_script_report(file_text(file(run.seed, ".report")));
    run.standard_output = file_text(file(run.seed, ".out"));
    run.standard_error = file_text(file(run.seed, ".err"));
    std::error_code ignored;
    if (run.broke()) {
      run.script = saved(run.seed, ".script");
      if (fs::exists(saved(run.seed, ".min.script"), ignored))
        run.shrunk = saved(run.seed, ".min.script");
      ++m_broken;
    } else {
      fs::remove(saved(run.seed, ".script"), ignored);  // only a broken seed's are kept
    }
    ++m_done;
    LineOutput::wipe_status_line();
    std::string line = "seed " + std::to_string(run.seed) + ": ";
    if (run.held()) {
      line += "held";
    } else if (run.broke() && !run.report->problems.empty()) {
      line += "broken: " + run.report->problems.back().message;
    } else if (is_interrupted_status(exit_status_of_code(run.exit_status)) ||
               (run.report && is_interrupted_status(exit_status_of_code(run.report->status)))) {
      line += "interrupted";
    } else {
      line += "ended with exit status " + std::to_string(run.exit_status);
    }
    complain(line + " (" + seconds_text(run.seconds) + ")");
    if (!run.held() && !run.broke() && !run.standard_error.empty())
      std::fwrite(run.standard_error.data(), 1, run.standard_error.size(), stderr);
  }

  // Seeds done of all, the broken ones, and the time left at the pace so far.
  void progress() const {
    const double spent = std::chrono::duration<double>(Clock::now() - m_start).count();
    std::string text = "monkey: " + std::to_string(m_done) + " of " +
                       std::to_string(m_runs.size()) + " seeds, " + std::to_string(m_broken) +
                       " broken";
    if (m_done > 0) {
      const double left =
          spent / static_cast<double>(m_done) * static_cast<double>(m_runs.size() - m_done);
      text += ", about " + seconds_text(left) + " left";
    }
    LineOutput::show_status_line(text);
  }

  const HostOptions& m_host;
  const MonkeyOptions& m_monkey;
  fs::path m_scratch;
  fs::path m_save;
  std::vector<SeedRun> m_runs;
  Clock::time_point m_start;
  std::size_t m_done = 0;
  std::size_t m_broken = 0;
};

SuiteCase junit_case(const SeedRun& run) {
  SuiteCase c;
  c.name = "seed " + std::to_string(run.seed);
  c.class_name = "beatvolt monkey";
  c.script = run.shrunk.empty() ? run.script.string() : run.shrunk.string();
  c.started = run.started;
  c.seconds = run.seconds;
  c.report = run.report;
  c.exit_status = run.exit_status;
  c.standard_output = run.standard_output;
  c.standard_error = run.standard_error;
  if (!run.shrunk.empty()) c.attachments.push_back(fs::absolute(run.shrunk).string());
  if (!run.script.empty()) c.attachments.push_back(fs::absolute(run.script).string());
  return c;
}

}  // namespace

ExitStatus run_monkey_campaign(const HostOptions& options, const MonkeyOptions& monkey) {
  const MonkeyOptions::Seeds range = *monkey.seeds;
  std::vector<std::uint64_t> seeds;
  std::uint64_t position = 0;
  for (std::uint64_t seed = range.first;; ++seed, ++position) {
    if (!monkey.shard || position % static_cast<std::uint64_t>(monkey.shard->count) ==
                             static_cast<std::uint64_t>(monkey.shard->index - 1))
      seeds.push_back(seed);
    if (seed == range.last) break;
  }
  const fs::path save = monkey.save ? *monkey.save : fs::path(".");
  std::error_code missing;
  if (!fs::is_directory(save, missing)) {
    complain("--save: \"" + save.string() +
             "\" is not a folder (a campaign keeps each broken seed's scripts there)");
    return ExitStatus::invalid;
  }
  // Content and settings: checked once, before any runs (each run reads them itself, so the
  // clips' headers are all the check needs).
  if (!start_host(options, {}, ClipReading::header)) return ExitStatus::invalid;
  std::optional<OutputFile> junit;
  if (!open_option_file("--junit", monkey.junit_file, junit)) return ExitStatus::invalid;
  const ScratchFolder scratch("beatvolt-campaign");
  if (scratch.path().empty()) {
    complain("beatvolt monkey: cannot make a folder for the campaign's runs");
    return ExitStatus::invalid;
  }
  catch_interrupts();
  const Clock::time_point start = Clock::now();
  Campaign campaign(options, monkey, seeds, scratch.path(), save);
  const bool show_progress = !monkey.quiet && ::isatty(STDERR_FILENO) != 0;
  const bool started = campaign.play(monkey.jobs, show_progress);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::size_t held = 0, broken = 0, other = 0, not_run = 0;
  std::vector<std::string> failures;
  for (const SeedRun& run : campaign.runs()) {
    if (!run.ended) {
      ++not_run;
    } else if (run.held()) {
      ++held;
    } else if (run.broke()) {
      ++broken;
      const std::string message =
          run.report->problems.empty() ? "broken" : run.report->problems.back().message;
      if (!run.shrunk.empty())
        failures.push_back(run.shrunk.string() + ":" +
                           std::to_string(run.report->problems.back().line) + ": " + message);
      else
        failures.push_back("seed " + std::to_string(run.seed) + ": " + message);
    } else {
      ++other;
    }
  }
  if (!failures.empty()) {
    complain("failures:");
    for (const std::string& failure : failures) complain("  " + failure);
  }
  complain("monkey: " + std::to_string(campaign.runs().size()) + " seeds, " + std::to_string(held) +
           " held, " + std::to_string(broken) + " broken" +
           (other > 0 ? ", " + std::to_string(other) + " interrupted or ended otherwise" : "") +
           (not_run > 0 ? ", " + std::to_string(not_run) + " not run" : "") + " (" +
           seconds_text(seconds) + ")");
  if (junit) {
    std::vector<SuiteCase> cases;
    for (const SeedRun& run : campaign.runs()) cases.push_back(junit_case(run));
    junit->write(junit_xml(cases, seconds, "beatvolt monkey"));
    if (Result<> written = junit->finish(); !written) {
      complain("--junit: " + to_text(written.problem()));
      return ExitStatus::invalid;
    }
  }
  if (!started) return ExitStatus::invalid;
  if (interrupted()) return interrupted_status();
  if (other > 0) return ExitStatus::invalid;
  return broken > 0 ? ExitStatus::failed : ExitStatus::held;
}

}  // namespace bv
