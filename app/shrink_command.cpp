// `beatvolt shrink SCRIPT`: a failing script made small. Each candidate plays in a process of its
// own (script_process.h), a batch of them at once; one that fails the same way (the same line and
// message, or for a broken invariant the same message but for its numbers) is kept.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/commands.h"
#include "app/script_process.h"
#include "core/output_file.h"
#include "hosts/host_start.h"
#include "hosts/interrupt.h"
#include "hosts/line_output.h"
#include "script/script_file.h"
#include "script/script_report.h"
#include "testing/monkey_extension.h"
#include "testing/script_shrinker.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_word_char(char c) {
  return is_digit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A broken invariant's message names its frame and times, which a smaller script changes; its
// words, paths and class names stay (Song7, c7 keep their digits).
std::string without_numbers(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (is_digit(text[i]) && (i == 0 || !is_word_char(text[i - 1]))) {
      while (i < text.size() && (is_digit(text[i]) || text[i] == '.' || text[i] == 'e' ||
                                 ((text[i] == '-' || text[i] == '+') && text[i - 1] == 'e')))
        ++i;
      out += '#';
    } else {
      out += text[i++];
    }
  }
  return out;
}

bool is_time_line(std::string_view line) {
  return line.starts_with("frames ") || line.starts_with("seconds ");
}

// How a script failed, in the terms "the same way" compares.
struct Failure {
  std::string line;     // the failing line, "" for a broken invariant
  std::string message;  // as printed, numbers left out for a broken invariant
  friend bool operator==(const Failure&, const Failure&) = default;
};

struct Played {
  std::optional<ScriptReport> report;
  bool timed_out = false;
};

std::optional<Failure> failure_of(const Played& played, const ScriptLines& lines) {
  if (!played.report || played.report->status != 1 || played.report->problems.empty())
    return std::nullopt;
  const ScriptProblem& problem = played.report->problems.back();
  if (problem.kind != ScriptProblem::Kind::failed) return std::nullopt;
  if (problem.message.starts_with(broken_invariant_prefix))
    return Failure{"", without_numbers(problem.message)};
  const std::size_t index = static_cast<std::size_t>(std::max(problem.line, 1) - 1);
  std::string line = index < lines.size() ? lines[index] : std::string();
  if (is_time_line(line)) line = line.substr(0, line.find(' '));
  return Failure{std::move(line), problem.message};
}

// Each candidate is a script file: in the scratch folder, or, when the script compares
// screenshots, beside the script (the references must be in its folder), under a hidden name
// removed again.
class CandidatePlayer {
 public:
  CandidatePlayer(const HostOptions& host, fs::path scratch, fs::path scripts, std::string prefix)
      : m_host(host),
        m_scratch(std::move(scratch)),
        m_scripts(std::move(scripts)),
        m_prefix(std::move(prefix)) {}
  CandidatePlayer(const CandidatePlayer&) = delete;
  CandidatePlayer& operator=(const CandidatePlayer&) = delete;
  ~CandidatePlayer() {
    std::error_code ignored;
    for (std::size_t i = 0; i < m_written; ++i) fs::remove(script(i), ignored);
  }

  // Plays every candidate, all at once; one that runs past the time limit is stopped.
  std::vector<Played> play(const std::vector<ScriptLines>& candidates,
                           std::optional<double> limit_seconds) {
    std::vector<Played> results(candidates.size());
    std::map<pid_t, std::size_t> running;
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      std::ofstream out(script(i), std::ios::binary | std::ios::trunc);
      m_written = std::max(m_written, i + 1);
      for (const std::string& line : candidates[i]) out << line << '\n';
      out.close();
      std::error_code ignored;
      fs::remove(report(i), ignored);
      const Result<pid_t> pid =
          start_script_process(m_host, script(i).string(), {report(i), {}, {}, {}}, false);
      if (!pid) {
        complain("beatvolt shrink: cannot start a process: " + pid.problem().what);
        continue;
      }
      running.emplace(*pid, i);
    }
    while (!running.empty()) {
      int status = 0;
      const pid_t pid = ::waitpid(-1, &status, WNOHANG);
      if (pid > 0) {
        const auto found = running.find(pid);
        if (found == running.end()) continue;
        results[found->second].report = parse_script_report(file_text(report(found->second)));
        running.erase(found);
        continue;
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (interrupted() || (limit_seconds && seconds > *limit_seconds)) {
        for (const auto& [child, index] : running) {
          ::kill(child, SIGKILL);
          results[index].timed_out = true;
        }
        for (const auto& [child, index] : running) ::waitpid(child, &status, 0);
        running.clear();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return results;
  }

 private:
  fs::path report(std::size_t index) const {
    return m_scratch / ("candidate-" + std::to_string(index) + ".report");
  }
  fs::path script(std::size_t index) const {
    return m_scripts / (m_prefix + std::to_string(index) + ".script");
  }

  const HostOptions& m_host;
  fs::path m_scratch;
  fs::path m_scripts;
  std::string m_prefix;
  std::size_t m_written = 0;
};

// The script's lines as the shrinker sees them: every line but blank lines and comments, each
// with its line number in the file.
struct ReadLines {
  ScriptLines lines;
  std::vector<int> numbers;
};

ReadLines command_lines(std::string_view text) {
  ReadLines read;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string line(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    read.lines.push_back(line.substr(first));
    read.numbers.push_back(number);
  }
  return read;
}

std::string replay_command(const HostOptions& host, const fs::path& script) {
  std::string command = "beatvolt play --content " + host.content.string();
  if (host.settings_file) command += " --settings " + host.settings_file->string();
  if (host.scene != 0) command += " --scene " + std::to_string(host.scene);
  return command + " " + script.string();
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Candidates of a script that compares screenshots play beside it (the references are in its
// folder), under hidden names; others in the scratch folder.
CandidatePlayer candidate_player(const HostOptions& host, const fs::path& scratch,
                                 const fs::path& script, const ScriptLines& lines) {
  const bool compares_screenshots =
      std::any_of(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.starts_with("expect screenshot "); });
  if (!compares_screenshots) return CandidatePlayer(host, scratch, scratch, "candidate-");
  return CandidatePlayer(host, scratch, fs::absolute(script).parent_path(),
                         "." + script.stem().string() + ".shrink-");
}

// The smallest candidate that failed the same way so far, on the terminal's status line.
class ShrinkProgress {
 public:
  ShrinkProgress(const ScriptLines& lines, Clock::time_point started, bool shown)
      : m_started(started), m_shown(shown), m_lines(lines.size()), m_frames(frames_in(lines)) {}

  void saw(const std::vector<ScriptLines>& candidates, const std::vector<bool>& verdicts) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (verdicts[i] && candidates[i].size() <= m_lines) {
        m_lines = candidates[i].size();
        m_frames = frames_in(candidates[i]);
      }
    }
    ++m_batches;
    if (!m_shown) return;
    char status[160];
    std::snprintf(status, sizeof status, "shrink: %zu lines, %lld frames; %d batches, %.0f s",
                  m_lines, static_cast<long long>(m_frames), m_batches, seconds_since(m_started));
    LineOutput::show_status_line(status);
  }

 private:
  Clock::time_point m_started;
  bool m_shown;
  std::size_t m_lines;
  std::int64_t m_frames;
  int m_batches = 0;
};

// The script as it is must fail, and how it fails is what every candidate must keep; the
// message (and the status) when it does not.
struct FirstRun {
  std::optional<Failure> wanted;
  ScriptLines lines;  // up to the failing one: what comes after never ran
  ExitStatus status = ExitStatus::invalid;
};

FirstRun play_as_it_is(CandidatePlayer& player, const ReadLines& read, const std::string& script) {
  FirstRun run;
  std::vector<Played> first = player.play({read.lines}, std::nullopt);
  if (interrupted()) {
    run.status = interrupted_status();
    return run;
  }
  const std::optional<ScriptReport>& report = first.front().report;
  if (!report || report->status == 2) {
    complain(script + ": not a script that plays (check it with beatvolt play " + script + ")");
    return run;
  }
  run.wanted = failure_of(first.front(), read.lines);
  if (!run.wanted) {
    complain(script + ": " +
             (report->status == 0 ? std::string("holds: nothing to shrink")
                                  : "ended with exit status " + std::to_string(report->status) +
                                        ": nothing to shrink"));
    return run;
  }
  const ScriptProblem& problem = report->problems.back();
  run.lines.assign(
      read.lines.begin(),
      read.lines.begin() + std::min<long>(problem.line, static_cast<long>(read.lines.size())));
  return run;
}

// Where the small one fails ("LINE: message", its header counted), for its header and `shrunk`.
std::string where_it_fails(CandidatePlayer& player, const ScriptLines& lines, double limit,
                           const fs::path& output, ShrunkScript* shrunk) {
  constexpr int header_lines = 2;
  const std::vector<Played> last = player.play({lines}, limit);
  if (!last.front().report || last.front().report->problems.empty()) return "?";
  const ScriptProblem& at = last.front().report->problems.back();
  if (shrunk != nullptr) *shrunk = ShrunkScript{output, at.line + header_lines, at.message};
  return std::to_string(at.line + header_lines) + ": " + at.message;
}

}  // namespace

fs::path default_shrunk_path(const fs::path& script) {
  fs::path out = script;
  if (out.extension() == ".script") out.replace_extension();
  out += ".min.script";
  return out;
}

ExitStatus run_shrink(const HostOptions& host, const ShrinkOptions& shrink, ShrunkScript* shrunk) {
  const std::optional<std::string> text = read_script_file(shrink.script);
  if (!text) {
    complain(shrink.script + ": cannot read the script");
    return ExitStatus::invalid;
  }
  const fs::path output = shrink.output ? *shrink.output : default_shrunk_path(shrink.script);
  {
    std::error_code same;
    if (fs::equivalent(output, shrink.script, same)) {
      complain("-o: \"" + output.string() + "\" is the script itself");
      return ExitStatus::invalid;
    }
  }
  if (!start_host(host))
    return ExitStatus::invalid;  // content and settings: checked once, before anything runs
  Result<OutputFile> out = OutputFile::create(output);
  if (!out) {
    complain("-o: " + to_text(out.problem()));
    return ExitStatus::invalid;
  }
  const ScratchFolder scratch("beatvolt-shrink");
  if (scratch.path().empty()) {
    complain("beatvolt shrink: cannot make a folder for the candidates");
    return ExitStatus::invalid;
  }
  catch_interrupts();
  const ReadLines read = command_lines(*text);
  CandidatePlayer player = candidate_player(host, scratch.path(), shrink.script, read.lines);

  const Clock::time_point started = Clock::now();
  const FirstRun first = play_as_it_is(player, read, shrink.script);
  if (!first.wanted) return first.status;
  // A candidate that plays far longer than the whole script did is not one that fails sooner.
  const double limit = 3.0 * seconds_since(started) + 10.0;

  const int jobs = shrink.jobs > 0
                       ? shrink.jobs
                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  ShrinkProgress progress(first.lines, started, !shrink.quiet && ::isatty(STDERR_FILENO) != 0);
  const FailureOracle oracle = [&](const std::vector<ScriptLines>& candidates) {
    std::vector<bool> verdicts(candidates.size(), false);
    if (interrupted()) return verdicts;
    const std::vector<Played> played = player.play(candidates, limit);
    for (std::size_t i = 0; i < candidates.size(); ++i)
      verdicts[i] = !played[i].timed_out && failure_of(played[i], candidates[i]) == first.wanted;
    progress.saw(candidates, verdicts);
    return verdicts;
  };
  // The monkey's checks stay on.
  std::size_t kept = 0;
  while (kept < first.lines.size() && first.lines[kept] == "invariants") ++kept;
  const ShrinkOutcome outcome = shrink_script(first.lines, oracle, jobs, kept);
  LineOutput::wipe_status_line();
  if (interrupted()) {
    complain("beatvolt shrink: interrupted; nothing written");
    return interrupted_status();
  }

  const std::string where = where_it_fails(player, outcome.lines, limit, output, shrunk);
  std::string text_out = "# beatvolt shrink of " + shrink.script + " (" +
                         std::to_string(read.lines.size()) + " lines, " +
                         std::to_string(frames_in(read.lines)) + " frames): fails at line " +
                         where + "\n# replay: " + replay_command(host, output) + "\n";
  for (const std::string& line : outcome.lines) text_out += line + '\n';
  out->write(text_out);
  if (const Result<> written = out->finish(); !written) {
    complain("-o: " + to_text(written.problem()));
    return ExitStatus::invalid;
  }
  std::printf(
      "beatvolt shrink: %s: %zu lines, %lld frames -> %s: %zu lines, %lld frames (%d "
      "candidates, %.1f s)\n",
      shrink.script.c_str(), read.lines.size(), static_cast<long long>(frames_in(read.lines)),
      output.string().c_str(), outcome.lines.size(),
      static_cast<long long>(frames_in(outcome.lines)), outcome.candidates_tried,
      seconds_since(started));
  std::printf("beatvolt shrink: it fails at %s:%s\n", output.string().c_str(), where.c_str());
  return ExitStatus::held;
}

}  // namespace bv
