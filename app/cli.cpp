/*
 * Turns the command line into a call of one subcommand's runner and returns its exit status. The
 * subcommands' options all write into one shared CommandLine, so a field alone doesn't tell
 * whether the user gave its option; where that matters, the code asks CLI11 for the option's
 * count. run_cli refuses an unknown first word, lets CLI11 parse, looks for leftover words, finds
 * the content folder and then dispatches. A run that needs the window's libraries is first offered
 * to the window program and goes on here only when that program doesn't take it.
 */
#include "app/cli.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/commands.h"
#include "app/content_location.h"
#include "app/window_program.h"
#include "core/whole_number.h"
#include "script/scenario_inspect.h"

namespace bv {
namespace {

// What CLI11 fills; std::string and plain numbers keep the parsing to what CLI11 does best.
struct CommandLine {
  std::string content;
  int scene = 0;
  std::string settings;
  std::string platform;
  std::string locale;
  // An option that isn't given leaves its field untouched, so these initialisers are the defaults
  // the help texts quote.
  float delta_seconds = 1.0f / 60.0f;
  float fixed_delta_seconds = 0.02f;
  std::string log;
  std::string timeline;
  // One script: run's --script or shrink's positional. play collects its own in scripts.
  std::string script;
  bool inspect = false;
  std::string seed;  // read here: CLI11 would saturate a number past 2^64 - 1
  double hours = 1.0;
  // A file for a single monkey run, a folder for a campaign.
  std::string save;
  std::vector<std::string> scripts;
  // Not shrink's default: start_shrink passes this on only when the option was given.
  int jobs = 1;
  std::string junit;
  std::string filter;
  std::string shard;
  std::string report;
  bool quiet = false;
  bool update_screenshots = false;
  std::string record;
  bool shrink = false;
  // Filled by shrink's -o/--output. play has an --output too, a folder, which goes to output.
  std::string shrunk;
  std::string seeds;
  std::string output;
};

// "A..B" with A <= B.
std::optional<MonkeyOptions::Seeds> parse_seeds(std::string_view text) {
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos) return std::nullopt;
  const Result<std::uint64_t> first = parse_whole<std::uint64_t>(text.substr(0, dots));
  const Result<std::uint64_t> last = parse_whole<std::uint64_t>(text.substr(dots + 2));
  // Both ends belong to the range, so "5..5" is one seed and "1..200" is two hundred. "9..3" must
  // be refused: run_monkey_campaign counts up until it meets the last seed, and from 9 it would
  // reach 3 only after wrapping around 2^64.
  if (!first || !last || *first > *last) return std::nullopt;
  return MonkeyOptions::Seeds{*first, *last};
}

// All five subcommands get these two options. content_folder and to_options rely on that when they
// ask any command for the count of --content or --settings.
void add_content_options(CLI::App& command, CommandLine& line) {
  command
      .add_option("--content", line.content,
                  "content folder (default: the installed one, else content beside the binary)")
      ->type_name("DIR");
  command.add_option("--settings", line.settings, "settings file (TOML; default: built-in)")
      ->type_name("FILE");
}

// check doesn't take this option, so its HostOptions carry the initial scene 0.
void add_scene_option(CLI::App& command, CommandLine& line) {
  command.add_option("--scene", line.scene, "build index of the first scene (default 0)")
      ->type_name("N");
}

// The options `play` and `run` share, so the window host reads the same command line.
void add_host_options(CLI::App& command, CommandLine& line) {
  add_content_options(command, line);
  add_scene_option(command, line);
  command.add_option("--platform", line.platform, "running platform the app sees")
      ->type_name("NAME");
  command.add_option("--locale", line.locale, "number format locale, a BCP 47 tag such as de-DE")
      ->type_name("TAG");
  command.add_option("--dt", line.delta_seconds, "frame delta (default 1/60)")
      ->type_name("SECONDS");
  command.add_option("--fixed-dt", line.fixed_delta_seconds, "fixed step (default 0.02)")
      ->type_name("SECONDS");
  command.add_option("--log", line.log, "write the engine log to FILE instead of standard error")
      ->type_name("FILE");
  command
      .add_option("--timeline", line.timeline,
                  "write a timeline of the run to FILE: SVG, or a page with zoom for .html")
      ->type_name("FILE.svg|FILE.html");
}

void add_jobs_option(CLI::App& command, CommandLine& line, const char* help) {
  // The range makes CLI11 refuse 0 or 257 as a parse error, so the runners needn't test the number
  // again.
  command.add_option("-j,--jobs", line.jobs, help)->type_name("N")->check(CLI::Range(1, 256));
}

void add_quiet_flag(CLI::App& command, CommandLine& line) {
  command.add_flag("-q,--quiet", line.quiet, "no progress line on a terminal");
}

// A suite's or a campaign's own: where each child process reports to it.
void add_report_option(CLI::App& command, CommandLine& line) {
  // An empty group keeps the option out of the help text. It is meant for a parent process, as
  // when a campaign starts each seed with --report and reads that file once the process has ended.
  command.add_option("--report", line.report)->group("");
}

// Builds the options for whichever subcommand was parsed. Optional fields are set only when the
// user gave the option, so a runner can tell an omitted value from a chosen one; the plain fields
// take their value or default from line.
HostOptions to_options(const CLI::App& command, const CommandLine& line,
                       const std::filesystem::path& content) {
  HostOptions options;
  options.content = content;
  options.scene = line.scene;
  if (command.count("--settings") > 0) options.settings_file = line.settings;
  // CLI11's count() throws for a name the command never defined. The lookup that doesn't throw
  // comes first, and && stops there: check has no --platform, so the answer is simply false.
  auto given = [&](const char* name) {
    return command.get_option_no_throw(name) != nullptr && command.count(name) > 0;
  };
  if (given("--platform")) options.platform = line.platform;
  if (given("--locale")) options.locale = line.locale;
  options.delta_seconds = line.delta_seconds;
  // Kept beside the value because --dt with the default number would otherwise look the same as no
  // --dt.
  options.delta_given = given("--dt");
  if (given("--record")) options.record_file = line.record;
  options.fixed_delta_seconds = line.fixed_delta_seconds;
  if (given("--log")) options.log_file = line.log;
  if (given("--timeline")) options.timeline_file = line.timeline;
  // Still empty for play, whose scripts are in another field; start_play sets it afterwards.
  options.script = line.script;
  options.inspect = line.inspect;
  return options;
}

// --content when given, else the first shipped content found; nothing (and a message) when none.
std::optional<std::filesystem::path> content_folder(const CLI::App& command,
                                                    const CommandLine& line, const char* argv0) {
  // A folder the user names is taken as it stands. A wrong one is not replaced by the shipped
  // content, and it is not tested here.
  if (command.count("--content") > 0) return std::filesystem::path(line.content);
  const std::vector<std::filesystem::path> candidates =
      content_candidates(running_executable(argv0));
  if (auto found = find_content(candidates)) return found;
  std::string looked;
  // Joins the folders for the message: candidates a and b give "a, b".
  for (const std::filesystem::path& folder : candidates)
    looked += (looked.empty() ? "" : ", ") + folder.string();
  std::fprintf(stderr,
               "beatvolt: no content found (looked in %s); name a folder with --content DIR\n",
               looked.c_str());
  return std::nullopt;
}

// Every name the command's options answer to: "--content", "-j", "--jobs".
std::vector<std::string> option_names(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    // CLI11 stores names without their dashes. They are put back so that the names compare equal
    // to what a user types.
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

// The first word the command took no meaning from, named with a hint; empty when there is none.
std::string unexpected_word(const CLI::App& command) {
  // Leftover words get this far because run_cli allows extras on each subcommand; otherwise CLI11
  // would have ended the parse with its own error.
  for (const std::string& word : command.remaining()) {
    if (word == "--") continue;  // the end of the options, which CLI11 hands back
    // A lone "-" is an argument, not an option: play reads it as the console.
    if (word.starts_with("-") && word != "-") {
      // The value is cut off before the comparison, so "--sed=5" is looked up as "--sed". Without
      // a '=', find returns npos and substr keeps the whole word.
      const std::string name = word.substr(0, word.find('='));
      const std::string hint = did_you_mean(name, option_names(command));
      return "unknown option \"" + name + "\"" +
             (hint.empty() ? " (beatvolt " + command.get_name() + " --help lists the options)"
                           : hint);
    }
    return "unexpected argument \"" + word + "\"";
  }
  return "";
}

CLI::App* add_play_command(CLI::App& app, CommandLine& line) {
  CLI::App* play = app.add_subcommand(
      "play", "run the app headless, driven by scenario scripts (several, or a folder: a suite)");
  add_host_options(*play, line);
  // A positional that fills a vector takes several words. required() matters beyond the message:
  // start_play reads the first script without testing for an empty list.
  play->add_option("script", line.scripts,
                   "scenario scripts or folders of them, or - for a console on standard input")
      ->required()
      ->type_name("SCRIPT...");
  add_jobs_option(*play, line, "a suite: scripts played at once (default 1)");
  play->add_option("--junit", line.junit, "a suite: write a JUnit XML report to FILE")
      ->type_name("FILE.xml");
  play->add_option("--filter", line.filter,
                   "a suite: only scripts whose path or file name matches GLOB")
      ->type_name("GLOB");
  play->add_option("--shard", line.shard,
                   "a suite: only the I-th of N stable shares of its scripts (1 <= I <= N)")
      ->type_name("I/N");
  add_quiet_flag(*play, line);
  play->add_option("--output", line.output,
                   "a suite: keep each script's log, timeline and screenshot diffs in DIR")
      ->type_name("DIR");
  play->add_flag("--update-screenshots", line.update_screenshots,
                 "expect screenshot lines write their reference images anew");
  add_report_option(*play, line);
  return play;
}

CLI::App* add_run_command(CLI::App& app, CommandLine& line) {
  CLI::App* window = app.add_subcommand("run", "open the app in a window");
  add_host_options(*window, line);
  window->add_option("--script", line.script, "play this scenario in the window, in real time")
      ->type_name("FILE.script");
  window
      ->add_option("--record", line.record,
                   "write what the user does as a scenario that replays with play; the window "
                   "runs on a fixed delta (--dt, default 1/60)")
      ->type_name("FILE.script");
  window->add_flag("--inspect", line.inspect,
                   "open the inspector beside the phone screen (F1 opens and closes it)");
  // Gestures and keys are not options, so CLI11 can't list them by itself; the footer puts them at
  // the end of run's help.
  window->footer(
      "In the window:\n"
      "  click or touch    press a button; it lights while held, a pad plays at once\n"
      "  several fingers   pads play together where the screen reports each finger\n"
      "  drag              scroll the list or the carousel (it settles on a card)\n"
      "  mouse wheel       scroll the list under the pointer\n"
      "  Esc               close the rating prompt or the share sheet, else the on-screen Back\n"
      "  F1                open or close the inspector\n"
      "  F2                ask for the rating prompt (none after its No, thanks)\n"
      "  taps on an ad, the share sheet or the prompt act as the user would");
  return window;
}

// There is no --scene here because the check covers the whole content instead of starting in one
// scene.
CLI::App* add_check_command(CLI::App& app, CommandLine& line) {
  CLI::App* check =
      app.add_subcommand("check", "validate content and settings; list every problem");
  add_content_options(*check, line);
  return check;
}

// Two modes share this command: a single run and, with --seeds, a campaign. CLI11 accepts any mix
// of their options, and start_monkey refuses the combinations that make no sense.
CLI::App* add_monkey_command(CLI::App& app, CommandLine& line) {
  CLI::App* monkey = app.add_subcommand(
      "monkey", "a random user on the content, headless, checking invariants every frame");
  add_content_options(*monkey, line);
  add_scene_option(*monkey, line);
  monkey->add_option("--seed", line.seed, "seed of the random user (default: a random one)")
      ->type_name("N");
  monkey->add_option("--hours", line.hours, "simulated hours of use (default 1)")->type_name("H");
  monkey->add_option("--save", line.save, "write the actions taken as a scenario script")
      ->type_name("FILE.script");

  monkey->add_flag("--shrink", line.shrink,
                   "when an invariant breaks, shrink the saved script (--save, default "
                   "monkey-SEED.script) to SCRIPT.min.script");
  monkey
      ->add_option("--seeds", line.seeds,
                   "a campaign: one run per seed from A to B, each in a process of its own; "
                   "--save names the folder for a broken seed's scripts")
      ->type_name("A..B");
  add_jobs_option(*monkey, line, "a campaign: seeds run at once (default 1)");
  monkey->add_option("--junit", line.junit, "a campaign: write a JUnit XML report to FILE")
      ->type_name("FILE.xml");
  // The shares go by position in the range, counted from 0. With --seeds 1..10, share 2/4 takes
  // positions 1, 5 and 9, which are seeds 2, 6 and 10.
  monkey
      ->add_option("--shard", line.shard,
                   "a campaign: only the I-th of N stable shares of its seeds (1 <= I <= N)")
      ->type_name("I/N");
  add_quiet_flag(*monkey, line);
  add_report_option(*monkey, line);
  return monkey;
}

CLI::App* add_shrink_command(CLI::App& app, CommandLine& line) {
  CLI::App* shrink = app.add_subcommand(
      "shrink", "reduce a failing script to a small one that fails the same way");
  add_content_options(*shrink, line);
  add_scene_option(*shrink, line);
  shrink->add_option("script", line.script, "the failing scenario script")
      ->required()
      ->type_name("FILE.script");
  shrink->add_option("-o,--output", line.shrunk, "where to write it (default FILE.min.script)")
      ->type_name("OUT.script");
  add_jobs_option(*shrink, line, "candidates played at once (default: one per core)");
  add_quiet_flag(*shrink, line);
  return shrink;
}

// CLI11 would only say that a subcommand is required: the first word, when it is neither a
// subcommand nor an option of beatvolt's own, is named with a hint.
std::optional<ExitStatus> refuse_unknown_first_word(const CLI::App& app, const std::string& first) {
  // Keep this in step with the add_*_command functions: a subcommand missing here is refused
  // before CLI11 sees it.
  const std::vector<std::string> subcommands{"play", "run", "check", "monkey", "shrink"};
  // An empty first word, as when beatvolt is started without arguments, passes both tests and is
  // left for CLI11 to report.
  if (!first.empty() && first[0] != '-' &&
      std::find(subcommands.begin(), subcommands.end(), first) == subcommands.end()) {
    const std::string hint = did_you_mean(first, subcommands);
    std::fprintf(stderr, "beatvolt: unknown subcommand \"%s\"%s\n", first.c_str(),
                 hint.empty() ? " (play, run, check, monkey or shrink)" : hint.c_str());
    return ExitStatus::invalid;
  }
  // Besides --version this holds the help option that CLI11 adds by itself, so both get through.
  const std::vector<std::string> top_options = option_names(app);
  if (first.starts_with("-") &&
      std::find(top_options.begin(), top_options.end(), first) == top_options.end()) {
    const std::string hint = did_you_mean(first, top_options);
    std::fprintf(stderr, "beatvolt: unknown option \"%s\"%s\n", first.c_str(),
                 hint.empty() ? " (beatvolt --help lists the subcommands)" : hint.c_str());
    return ExitStatus::invalid;
  }
  return std::nullopt;
}

ExitStatus bad_shard(const std::string& text) {
  std::fprintf(stderr, "--shard: \"%s\" is not I/N with 1 <= I <= N (e.g. 2/4)\n", text.c_str());
  return ExitStatus::invalid;
}

// What needs the window's libraries runs in the program that has them: its status once it ran,
// nothing when this program goes on.
using HandOver = std::function<std::optional<ExitStatus>()>;

// Ends in one of three ways: a suite run from here, a run handed to the window program, or a
// single script or console played in this process. Bad option values return before any of them
// starts.
ExitStatus start_play(const CLI::App& play, const CommandLine& line,
                      const std::filesystem::path& content, const HandOver& hand_over) {
  PlayOptions options;
  options.scripts = line.scripts;
  options.jobs = line.jobs;
  if (play.count("--junit") > 0) options.junit_file = line.junit;
  if (play.count("--filter") > 0) options.filter = line.filter;
  if (play.count("--shard") > 0) {
    options.shard = parse_shard(line.shard);
    if (!options.shard) return bad_shard(line.shard);
  }
  if (play.count("--report") > 0) options.report_file = line.report;
  if (play.count("--output") > 0) options.output_folder = line.output;
  options.quiet = line.quiet;
  options.update_screenshots = line.update_screenshots;
  // The dash is searched for in the whole list, so "a.script -" is refused just like "- a.script".
  const bool console =
      std::find(options.scripts.begin(), options.scripts.end(), "-") != options.scripts.end();
  if (console && options.scripts.size() > 1) {
    std::fprintf(stderr, "beatvolt play: - (the console) plays alone, not in a suite\n");
    return ExitStatus::invalid;
  }
  HostOptions host = to_options(play, line, content);
  // A suite gets its first script here too, but its full list travels in options.
  host.script = options.scripts.front();
  // This returns before hand_over is asked, so a suite is not handed over as a whole. Testing
  // console first keeps is_suite from being asked about "-".
  if (!console && options.is_suite()) return run_suite(host, options);
  if (headless_run_draws(host)) {
    if (const std::optional<ExitStatus> handed = hand_over()) return *handed;
  }
  // Suites have already returned, so whoever gets here with --output has one script or the
  // console.
  if (options.output_folder) {
    std::fprintf(stderr,
                 "--output: for a suite (several scripts or a folder); one script takes --log "
                 "and --timeline\n");
    return ExitStatus::invalid;
  }
  return run_play(host, options);
}

// Checks the values and combinations that CLI11 can't judge, then starts a campaign or a single
// run. Each mistake prints one line that begins with the option's name and returns before anything
// runs.
ExitStatus start_monkey(const CLI::App& monkey, const CommandLine& line,
                        const std::filesystem::path& content, const HandOver& hand_over) {
  MonkeyOptions options;
  // Without --seed the field stays unset, which leaves the choice of a random seed to the run.
  if (monkey.count("--seed") > 0) {
    const Result<std::uint64_t> seed = parse_whole<std::uint64_t>(line.seed);
    if (!seed) {
      std::fprintf(stderr, "--seed: %s\n", to_text(seed.problem()).c_str());
      return ExitStatus::invalid;
    }
    options.seed = *seed;
  }
  options.hours = line.hours;
  if (monkey.count("--save") > 0) options.save = line.save;
  options.shrink = line.shrink;
  options.jobs = line.jobs;
  options.quiet = line.quiet;
  if (monkey.count("--report") > 0) options.report_file = line.report;
  const bool campaign = monkey.count("--seeds") > 0;
  if (campaign) {
    options.seeds = parse_seeds(line.seeds);
    if (!options.seeds) {
      std::fprintf(stderr, "--seeds: \"%s\" is not A..B with A <= B (e.g. 1..200)\n",
                   line.seeds.c_str());
      return ExitStatus::invalid;
    }
    // The two options contradict each other, so the pair is refused instead of one being silently
    // dropped.
    if (monkey.count("--seed") > 0) {
      std::fprintf(stderr, "--seed: a campaign's seeds are --seeds A..B\n");
      return ExitStatus::invalid;
    }
  }
  // CLI11 counts an option under any of its names, so -j is caught here as well, though the
  // message calls it --jobs.
  for (const char* only : {"--junit", "--shard", "--jobs"}) {
    if (!campaign && monkey.count(only) > 0) {
      std::fprintf(stderr, "%s: only for a campaign (--seeds A..B)\n", only);
      return ExitStatus::invalid;
    }
  }
  if (monkey.count("--junit") > 0) options.junit_file = line.junit;
  if (monkey.count("--shard") > 0) {
    options.shard = parse_shard(line.shard);
    if (!options.shard) return bad_shard(line.shard);
  }
  // The negated test also refuses NaN, for which every comparison is false; hours <= 0.0 would let
  // it through. Infinity falls to the upper bound.
  if (!(options.hours > 0.0) || options.hours > 10000.0) {
    std::fprintf(stderr, "--hours: simulated hours above 0, at most 10000\n");
    return ExitStatus::invalid;
  }
  const HostOptions host = to_options(monkey, line, content);
  // A campaign plays each seed in a process of its own, so this process has no run to hand over.
  if (campaign) return run_monkey_campaign(host, options);
  if (headless_run_draws(host)) {
    if (const std::optional<ExitStatus> handed = hand_over()) return *handed;
  }
  return run_monkey(host, options);
}

ExitStatus start_shrink(const CLI::App& shrink, const CommandLine& line,
                        const std::filesystem::path& content) {
  ShrinkOptions options;
  options.script = line.script;
  if (shrink.count("--output") > 0) options.output = line.shrunk;
  // The shared field starts at 1, but shrink is meant to default to one job per core. Copying it
  // only when given leaves ShrinkOptions with its own default.
  if (shrink.count("--jobs") > 0) options.jobs = line.jobs;
  options.quiet = line.quiet;
  return run_shrink(to_options(shrink, line, content), options);
}

}  // namespace

ExitStatus run_cli(int argc, char** argv) {
  // Named, so the usage lines (and the manual pages made of them) say beatvolt, not argv[0].
  CLI::App app{"Beatvolt: the sound-pad app, in a window or headless", "beatvolt"};
  app.set_version_flag("--version", std::string("beatvolt ") + BEATVOLT_VERSION,
                       "print the version and exit");
  // Exactly one subcommand per call is what lets them all share one CommandLine.
  app.require_subcommand(1);
  // The options keep references to these fields and app.parse writes through them, so line must
  // outlive the parse.
  CommandLine line;
  CLI::App* play = add_play_command(app, line);
  CLI::App* window = add_run_command(app, line);
  CLI::App* check = add_check_command(app, line);
  CLI::App* monkey = add_monkey_command(app, line);
  CLI::App* shrink = add_shrink_command(app, line);

  // Comes after the version flag and the subcommands are set up, because the check reads the app's
  // own options, and before the parse, whose message it replaces.
  if (auto refused = refuse_unknown_first_word(app, argc > 1 ? argv[1] : "")) return *refused;
  // Words a subcommand does not know are kept, so the message can name the one meant.
  for (CLI::App* command : {play, window, check, monkey, shrink}) command->allow_extras();
  try {
    // --version leaves by exception as well. For it and --help, app.exit prints the text and
    // returns 0.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help is fine; every other mistake is a bad command line
    return app.exit(error) == 0 ? ExitStatus::held : ExitStatus::invalid;
  }
  // require_subcommand(1) means one of the five was parsed, so check needs no test of its own and
  // is what remains.
  CLI::App* chosen = play->parsed()     ? play
                     : window->parsed() ? window
                     : monkey->parsed() ? monkey
                     : shrink->parsed() ? shrink
                                        : check;
  // Looked at before the content search, so a mistyped "--contnet DIR" is named as such and not
  // reported as missing content.
  if (const std::string unexpected = unexpected_word(*chosen); !unexpected.empty()) {
    std::fprintf(stderr, "beatvolt %s: %s\n", chosen->get_name().c_str(), unexpected.c_str());
    return ExitStatus::invalid;
  }
  const std::optional<std::filesystem::path> content = content_folder(*chosen, line, argv[0]);
  if (!content) return ExitStatus::invalid;
  // Refers to run_cli's locals, so it must not be kept beyond this call; the start functions use
  // it before they return. The boolean says whether the command line already names a content
  // folder, and the folder found here goes along either way.
  const HandOver hand_over = [&] {
    return hand_to_window_program(argc, argv, chosen->count("--content") > 0, content->string());
  };
  if (chosen == play) return start_play(*play, line, *content, hand_over);
  // run asks for the hand-over every time, unlike play and monkey, which ask only when their
  // headless run draws.
  if (chosen == window) {
    if (const std::optional<ExitStatus> handed = hand_over()) return *handed;
    return run_window(to_options(*window, line, *content));
  }
  if (chosen == monkey) return start_monkey(*monkey, line, *content, hand_over);
  // shrink and check take no hand_over: they run in this process.
  if (chosen == shrink) return start_shrink(*shrink, line, *content);
  return run_check(to_options(*check, line, *content));
}

}  // namespace bv
