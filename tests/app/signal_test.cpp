// Signals to a long run, through the real executable: Ctrl-C, and what CI runners, `timeout`, a
// closed terminal or a closed pipe send. Each row starts a run that would outlast the CPU limit,
// waits for a line that says it is under way, sends the signal and reads what the run did: it
// stopped at the next frame, said so, exited 128 + the signal, left no script process behind
// and no scratch folder, and what it wrote is whole.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/content_folder.h"
#include "tests/support/process_output.h"

extern char** environ;

namespace bv {
namespace {

using ::testing::HasSubstr;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr const char* limits = "ulimit -t 60";
#else
constexpr const char* limits = "ulimit -t 20";
#endif

struct SignalRow {
  std::string name;
  std::string args;     // after `beatvolt`, run in the content folder
  std::string started;  // a line of its output that says the run is under way
  int signal;
  std::string message;  // in its output once it stopped
  // Sent twice at once, as `timeout` does (to the run, then to its process group): one stop.
  bool twice = false;
};
void PrintTo(const SignalRow& row, std::ostream* os) {
  *os << row.args << " <- signal " << row.signal;
}

// Processes still running with this folder on their command line: the run's own children.
int processes_naming(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string cmdline = test::slurp(entry.path() / "cmdline");
    if (cmdline.find(folder) != std::string::npos && cmdline.find("play") != std::string::npos)
      ++count;
  }
  return count;
}

// A suite's second script is under way once its copy has opened its output in the suite's
// scratch folder; until then a signal leaves it unrun rather than interrupted.
void await_second_script(const std::filesystem::path& scratch) {
  for (int look = 0; look < 10000; ++look) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch, ignored))
      if (entry.path().filename() == "1.err") return;
    ::usleep(1000);
  }
}

class SignalTest : public ::testing::TestWithParam<SignalRow> {};

TEST_P(SignalTest, StopsAtTheNextFrameAndExitsWithTheSignal) {
  const SignalRow& row = GetParam();
  test::ContentFolder folder;
  folder.single_scene(
      R"([{ "name": "Door", "components": [ { "type": "Label", "text": "x" } ] }])");
  folder.file("quick.script", "expect Door.active true\n");
  folder.file("long.script", "load 7\nframes 1\nseconds 10000000\n");
  folder.file("suite/a.script", "expect Door.active true\n");
  folder.file("suite/b.script", "seconds 10000000\n");
  const auto scratch = folder.path() / "tmp";
  std::filesystem::create_directory(scratch);

  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  const std::string command = std::string(limits) + " && cd '" + folder.path().string() +
                              "' && TMPDIR='" + scratch.string() +
                              "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" +
                              BEATVOLT_BINARY + "' " + row.args;
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ),
            0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);

  std::string said;
  bool signalled = false;
  char piece[4096];
  for (ssize_t n; (n = ::read(pipe_ends[0], piece, sizeof piece)) != 0;) {
    if (n < 0) continue;  // EINTR
    said.append(piece, static_cast<std::size_t>(n));
    if (!signalled && said.find(row.started) != std::string::npos) {
      if (row.args.find(" suite") != std::string::npos) await_second_script(scratch);
      ::kill(pid, row.signal);
      if (row.twice) {
        ::usleep(1000);  // the first one handled, the run still stopping
        ::kill(pid, row.signal);
      }
      signalled = true;
    }
  }
  ::close(pipe_ends[0]);
  int raw = 0;
  ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
  ASSERT_TRUE(signalled) << said;
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw) << "; it said:\n" << said;
  EXPECT_EQ(WEXITSTATUS(raw), 128 + row.signal) << said;
  EXPECT_THAT(said, HasSubstr(row.message));
  EXPECT_EQ(processes_naming(folder.path().string()), 0) << "a script's process runs on";
  EXPECT_TRUE(std::filesystem::is_empty(scratch)) << "the scratch folder stays";
  if (row.args.find("--save") != std::string::npos) {
    const std::string saved = test::slurp(folder.path() / "m.script");
    EXPECT_TRUE(saved.ends_with("\n")) << "the saved script ends mid-line";
    EXPECT_THAT(saved, HasSubstr("# replay: beatvolt play"));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, SignalTest, ::testing::Values(
    SignalRow{"PlayStoppedByCtrlC", "play --content . long.script", "Scene load ignored", SIGINT,
              "long.script: interrupted at frame "},
    SignalRow{"PlayStoppedByTerm", "play --content . long.script", "Scene load ignored", SIGTERM,
              "long.script: interrupted at frame "},
    SignalRow{"WindowStoppedByTerm", "run --content . --script long.script", "Scene load ignored",
              SIGTERM, "long.script: interrupted at frame "},
    SignalRow{"SuiteStoppedByTerm", "play --content . -j 2 suite", "suite/a.script: held", SIGTERM,
              "suite/b.script: interrupted"},
    SignalRow{"SuiteStoppedByHangUp", "play --content . -j 2 suite", "suite/a.script: held", SIGHUP,
              "suite/b.script: interrupted"},
    SignalRow{"SuiteStoppedByAClosedPipe", "play --content . -j 2 suite", "suite/a.script: held",
              SIGPIPE, "suite: 2 scripts, 1 held, 0 failed, 0 invalid, 1 interrupted or not run"},
    SignalRow{"PlayStoppedByTimeoutsTwoSignals", "play --content . long.script",
              "Scene load ignored", SIGTERM, "long.script: interrupted at frame ", true},
    SignalRow{"SuiteStoppedByTimeoutsTwoSignals",
              "play --content . -j 2 suite", "suite/a.script: held", SIGINT,
              "suite: 2 scripts, 1 held, 0 failed, 0 invalid, 1 interrupted or not run", true},
    SignalRow{"MonkeyStoppedByCtrlC", "monkey --content . --seed 3 --hours 10000 --save m.script",
              "beatvolt monkey: seed 3,", SIGINT, "beatvolt monkey: interrupted at frame "},
    SignalRow{"MonkeyStoppedByTerm", "monkey --content . --seed 3 --hours 10000 --save m.script",
              "beatvolt monkey: seed 3,", SIGTERM, "every invariant held so far"}),
    [](const auto& row) { return row.param.name; });
// clang-format on

}  // namespace
}  // namespace bv
