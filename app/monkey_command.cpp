#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>

#include <unistd.h>

#include "app/commands.h"
#include "app/service_cover.h"
#include "core/output_file.h"
#include "engine/runtime.h"
#include "hosts/app_session.h"
#include "hosts/headless_services.h"
#include "hosts/host_start.h"
#include "hosts/interrupt.h"
#include "hosts/progress_line.h"
#include "hosts/sim_extensions.h"
#include "input/headless_input.h"
#include "script/scenario_runner.h"
#include "script/script_report.h"
#include "script/verb_table.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "testing/monkey_invariants.h"
#include "testing/monkey_user.h"

namespace bv {
namespace {

struct InvariantBroken {};

// Steps the runtime and checks the invariants after each frame; stops the line at once when one
// breaks, so the transcript ends at that frame.
class CheckedFrames final : public FrameDriver {
 public:
  CheckedFrames(Runtime& runtime, MonkeyInvariants& invariants)
      : m_runtime(&runtime), m_invariants(&invariants), m_input(runtime) {}
  void frame(float delta_seconds) override {
    m_runtime->step(delta_seconds);
    ++m_frames;
    if (m_progress) m_progress->frame(m_runtime->frame(), m_runtime->time());
    m_invariants->check();
    if (m_invariants->broken()) throw InvariantBroken{};
  }
  HeadlessInput& input() override { return m_input; }
  std::int64_t take_frames() { return std::exchange(m_frames, 0); }
  void set_progress(ProgressLine* progress) { m_progress = progress; }

 private:
  Runtime* m_runtime;
  MonkeyInvariants* m_invariants;
  HeadlessInput m_input;
  std::int64_t m_frames = 0;
  ProgressLine* m_progress = nullptr;
};

// Counts the actions by their verb, for the summary; by their first two words where the second
// names the action ("ads reward", "share close").
struct ActionCounts {
  const ScenarioSession* session;
  std::map<std::string, std::int64_t> by_kind;
  void add(const std::string& line) {
    std::size_t end = line.find(' ');
    const VerbTable::Entry* entry = session->verbs().find(std::string_view(line).substr(0, end));
    if (entry != nullptr && entry->row->second_word_acts && end != std::string::npos)
      end = line.find(' ', end + 1);
    ++by_kind[line.substr(0, end)];
  }
  std::string text() const {
    std::string out;
    for (const auto& [kind, count] : by_kind)
      out += (out.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
    return out;
  }
};

std::string script_header(const HostOptions& options, const MonkeyOptions& monkey,
                          std::uint64_t seed) {
  std::string command = "beatvolt play --content " + options.content.string();
  if (options.settings_file) command += " --settings " + options.settings_file->string();
  if (options.scene != 0) command += " --scene " + std::to_string(options.scene);
  return "# beatvolt monkey, seed " + std::to_string(seed) + ", " + query_text(monkey.hours) +
         " hours\n# replay: " + command + " " + monkey.save->string() + "\n";
}

// A campaign's seed tells it how it went.
bool report(const MonkeyOptions& monkey, const ScriptReport& report) {
  if (!monkey.report_file) return true;
  const Result<> written = write_output_file(*monkey.report_file, to_text(report));
  if (!written) complain("--report: " + to_text(written.problem()));
  return static_cast<bool>(written);
}

// Each line the user takes: run, counted, saved, and the invariants checked after it. A line
// the runner refuses is not taken and is left out of the script.
class UserLines {
 public:
  UserLines(ScenarioRunner& runner, CheckedFrames& frames, MonkeyInvariants& checks,
            const ScenarioSession& session, std::optional<OutputFile>& save)
      : m_runner(&runner),
        m_frames(&frames),
        m_checks(&checks),
        m_counts{&session, {}},
        m_save(&save) {}

  void run(const std::string& line) {
    std::string written = line;
    try {
      const LineOutcome outcome = m_runner->run_line(line);
      const std::int64_t taken = m_frames->take_frames();
      if (!outcome) {
        m_refused.push_back(line + ": " + message_of(outcome));
        return;
      }
      // Stopped from outside mid-stretch: the script replays as far as the run went.
      if (interrupted() && line.starts_with("frames ")) written = "frames " + std::to_string(taken);
    } catch (const InvariantBroken&) {
      // Replays stop at the frame that broke it.
      if (line.starts_with("frames "))
        written = "frames " + std::to_string(m_frames->take_frames());
    }
    m_counts.add(written);
    if (*m_save) (*m_save)->write(written + '\n');
    m_checks->check();
  }
  const ActionCounts& counts() const { return m_counts; }
  const std::vector<std::string>& refused() const { return m_refused; }

 private:
  ScenarioRunner* m_runner;
  CheckedFrames* m_frames;
  MonkeyInvariants* m_checks;
  ActionCounts m_counts;
  std::optional<OutputFile>* m_save;
  std::vector<std::string> m_refused;
};

// The user's lines until the simulated end, a broken invariant or a signal (the last stretch
// ends with the run); then the user closes what is still on screen, so every sheet has ended.
void play_the_day(UserLines& lines, MonkeyUser& user, Runtime& runtime,
                  const MonkeyInvariants& checks, double end_time, float delta_seconds,
                  const SimAdNetwork* network, const SimShareService* sheets) {
  while (!checks.broken() && !interrupted() && runtime.time() < end_time) {
    std::string line = user.next_line(runtime);
    if (line.starts_with("frames ")) {
      const double left = (end_time - runtime.time()) / delta_seconds;
      const long long wanted = std::stoll(line.substr(7));
      if (left < static_cast<double>(wanted))
        line = "frames " + std::to_string(static_cast<long long>(left) + 1);
    }
    lines.run(line);
  }
  for (int i = 0; i < 4 && !checks.broken() && !interrupted(); ++i) {
    if (sheets != nullptr && sheets->sheets_on_screen() > 0) lines.run("share close");
    if (network != nullptr && network->glance().showing != AdOnScreen::none) lines.run("ads close");
    if (!checks.broken()) lines.run("frames 2");
  }
}

void print_summary(std::uint64_t seed, const Runtime& runtime, double wall, const UserLines& lines,
                   const SimAdNetwork* network, const SimShareService* sheets,
                   const MonkeyInvariants& checks) {
  std::printf("beatvolt monkey: seed %llu: %lld frames, %s simulated s in %.1f s; actions: %s\n",
              static_cast<unsigned long long>(seed), static_cast<long long>(runtime.frame()),
              query_text(static_cast<float>(runtime.time())).c_str(), wall,
              lines.counts().text().c_str());
  std::printf(
      "beatvolt monkey: %zu ads requested, %d shown; %zu share sheets; %zu missing-reference "
      "lines by design; peak memory %llu MB\n",
      network != nullptr ? network->snapshot().record.request_total() : std::size_t{0},
      network != nullptr ? network->snapshot().record.fullscreen_shows.shown +
                               network->snapshot().record.rewarded_shows.shown
                         : 0,
      sheets != nullptr ? sheets->sheets().size() : std::size_t{0},
      checks.missing_reference_lines(),
      static_cast<unsigned long long>(checks.peak_memory_bytes() >> 20));
  for (const std::string& line : lines.refused()) complain("beatvolt monkey: refused " + line);
}

// A broken invariant: said, its saved script named and, when asked, shrunk; a campaign is told
// where the shrunk script fails.
ExitStatus broken_run(const HostOptions& options, const MonkeyOptions& monkey,
                      const std::string& what) {
  std::printf("beatvolt monkey: broken at %s\n", what.c_str());
  if (monkey.save)
    std::printf("beatvolt monkey: replay with the script %s\n", monkey.save->string().c_str());
  ScriptProblem problem{ScriptProblem::Kind::failed, 0, what};
  if (monkey.shrink) {
    std::fflush(stdout);
    ShrinkOptions shrink;
    shrink.script = monkey.save->string();
    ShrunkScript shrunk;
    const ExitStatus shrink_status = run_shrink(options, shrink, &shrunk);
    if (is_interrupted_status(shrink_status)) return shrink_status;
    if (shrink_status == ExitStatus::held)
      problem = {ScriptProblem::Kind::failed, shrunk.line, shrunk.message};
  }
  if (!report(monkey, ScriptReport{exit_code(ExitStatus::failed), 0, 1, {problem}}))
    return ExitStatus::invalid;
  return ExitStatus::failed;
}

// The saved script, its header and first line written, or nothing when none was asked for;
// false when it cannot be made.
bool open_save(std::optional<OutputFile>& save, const HostOptions& options,
               const MonkeyOptions& monkey, std::uint64_t seed) {
  if (!open_option_file("--save", monkey.save, save)) return false;
  if (save) save->write(script_header(options, monkey, seed) + "invariants\n");
  return true;
}

// The saved script ends where the run did, with what broke and how to replay it; false when it
// could not be written whole.
bool finish_save(std::optional<OutputFile>& save, const std::optional<BrokenInvariant>& broken) {
  if (!save) return true;
  if (broken) {
    save->write("# broken: " + broken->what + '\n');
    if (!broken->replay_line.empty()) save->write(broken->replay_line + '\n');
  }
  if (Result<> written = save->finish(); !written) {
    complain("--save: " + to_text(written.problem()));
    return false;
  }
  return true;
}

// The progress line (on a terminal, unless --quiet) over the day from its start to `end_time`.
class DayProgress {
 public:
  DayProgress(const MonkeyOptions& monkey, CheckedFrames& frames, double end_time)
      : m_frames(&frames) {
    if (monkey.quiet || ::isatty(STDERR_FILENO) == 0) return;
    m_line.emplace();
    m_line->set_end({end_time, false});
    frames.set_progress(&*m_line);
  }
  ~DayProgress() { m_frames->set_progress(nullptr); }
  DayProgress(const DayProgress&) = delete;
  DayProgress& operator=(const DayProgress&) = delete;

 private:
  CheckedFrames* m_frames;
  std::optional<ProgressLine> m_line;
};

// How the run ended: a broken invariant, a signal, or every invariant held (its report written).
ExitStatus outcome(const HostOptions& options, const MonkeyOptions& monkey,
                   const MonkeyInvariants& checks, const Runtime& runtime, bool saved) {
  if (const auto& broken = checks.broken()) return broken_run(options, monkey, broken->what);
  if (interrupted()) {
    std::printf("beatvolt monkey: interrupted at frame %lld; every invariant held so far\n",
                static_cast<long long>(runtime.frame()));
    return interrupted_status();
  }
  std::printf("beatvolt monkey: every invariant held\n");
  const ExitStatus status = saved ? ExitStatus::held : ExitStatus::invalid;
  if (!report(monkey, ScriptReport{exit_code(status), 0, 0, {}})) return ExitStatus::invalid;
  return status;
}

}  // namespace

ExitStatus run_monkey(const HostOptions& options, const MonkeyOptions& asked) {
  MonkeyOptions monkey = asked;
  const std::uint64_t seed = monkey.seed ? *monkey.seed : std::random_device{}();
  // Shrinking works on the saved script.
  if (monkey.shrink && !monkey.save) monkey.save = "monkey-" + std::to_string(seed) + ".script";

  // The log is watched, not printed: a day of random use writes a lot of it.
  MonkeyInvariants* invariants = nullptr;
  const std::unique_ptr<HostStart> host =
      start_host(options, {[&invariants](std::string_view line) {
                             if (invariants != nullptr) invariants->on_log(line);
                           },
                           [](std::string_view) {}});
  if (!host) return ExitStatus::invalid;
  std::optional<OutputFile> save;
  if (!open_save(save, options, monkey, seed)) return ExitStatus::invalid;
  AppSession& session = *host->session;
  attach_headless_services(session, host->config);
  Runtime& runtime = session.runtime();
  SimAdNetwork* network = session.services().ads.get();
  SimShareService* sheets = session.services().share.get();

  MonkeyInvariants checks(runtime, network, sheets);
  invariants = &checks;
  const ScreenSize screen = session.content().screen;
  MonkeyUser user(seed, static_cast<int>(session.content().scenes.size()), screen, network, sheets);
  CheckedFrames frames(runtime, checks);
  // What the services show covers the scene for the user's fingers, as in `play`.
  frames.input().set_cover(
      [network, sheets, screen](Vec2 at) { return service_cover(network, sheets, screen, at); });
  ScenarioRunner runner(session, frames, options.delta_seconds, {});
  catch_interrupts();
  runner.set_stop_check([] { return interrupted(); });

  std::printf("beatvolt monkey: seed %llu, %s simulated hours of %s\n",
              static_cast<unsigned long long>(seed), query_text(monkey.hours).c_str(),
              options.content.string().c_str());
  std::fflush(stdout);
  const auto started = std::chrono::steady_clock::now();
  const double end_time = monkey.hours * 3600.0;
  UserLines lines(runner, frames, checks, session, save);
  {
    const DayProgress progress(monkey, frames, end_time);
    session.start(options.scene);
    checks.check();
    play_the_day(lines, user, runtime, checks, end_time, options.delta_seconds, network, sheets);
    if (!checks.broken() && !interrupted()) checks.check_end();
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const bool saved = finish_save(save, checks.broken());
  print_summary(seed, runtime, wall, lines, network, sheets, checks);
  return finish_host(*host, outcome(options, monkey, checks, runtime, saved));
}

}  // namespace bv
