// run_child_processes, in this process: every child's end reaches the parent once with its exit
// status, a child that cannot start stops those running, a worker ended by force neither hangs
// the run nor loses the child it ran, and no process of the run is left when it returns.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/script_process.h"

namespace bv {
namespace {

using Ends = std::map<std::size_t, int>;  // index -> exit status, as ended() heard

// A copy of this process for each child, as a suite makes them: it runs `body`.
std::optional<pid_t> copy_running(const std::function<ExitStatus()>& body) {
  const Result<pid_t> pid = start_copy_process(body, {}, {}, /*own_process_group=*/true);
  if (!pid) return std::nullopt;
  return *pid;
}

// One that is never stopped ends by SIGALRM, failing the test rather than hanging it.
ExitStatus waits_for_a_signal() {
  ::alarm(60);
  while (true) ::pause();
}

struct Batch {
  bool all_started = false;
  Ends ends;
  std::vector<std::size_t> ended_twice;
};

Batch run(std::size_t count, int jobs,
          const std::function<std::optional<pid_t>(std::size_t)>& start) {
  Batch result;
  ChildProcessCalls calls;
  calls.start = start;
  calls.ended = [&result](std::size_t index, int exit_status, double /*seconds*/) {
    if (!result.ends.emplace(index, exit_status).second) result.ended_twice.push_back(index);
  };
  result.all_started = run_child_processes(count, jobs, calls);
  return result;
}

// Nothing of the run is left: no child of this process, running or unreaped.
void expect_no_child_left() {
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcessesTest, EachChildsEndReachesTheParentOnceWithItsExitStatus) {
  const std::vector<std::pair<std::function<ExitStatus()>, int>> children{
      {[] { return ExitStatus::held; }, 0},
      {[] { return ExitStatus::failed; }, 1},
      {[] { return ExitStatus::invalid; }, 2},
      {[] {
         ::raise(SIGKILL);
         return ExitStatus::held;
       },
       128 + SIGKILL},
      {[] {
         ::raise(SIGTERM);
         return ExitStatus::held;
       },
       128 + SIGTERM},
      {[] { return ExitStatus::failed; }, 1},
  };
  for (const int jobs : {1, 2, 8}) {
    SCOPED_TRACE(jobs);
    const Batch done =
        run(children.size(), jobs, [&](std::size_t i) { return copy_running(children[i].first); });
    EXPECT_TRUE(done.all_started);
    Ends expected;
    for (std::size_t i = 0; i < children.size(); ++i) expected[i] = children[i].second;
    EXPECT_EQ(done.ends, expected);
    EXPECT_THAT(done.ended_twice, ::testing::IsEmpty());
    expect_no_child_left();
  }
}

// Three take a child each: two wait for a signal, the third cannot start. The two are stopped
// (SIGTERM, passed on), and the two after it never start.
TEST(ChildProcessesTest, AChildThatCannotStartStopsThoseRunningAndTheRest) {
  const Batch done = run(5, 3, [](std::size_t i) -> std::optional<pid_t> {
    if (i == 2) return std::nullopt;
    return copy_running(waits_for_a_signal);
  });
  EXPECT_FALSE(done.all_started);
  EXPECT_EQ(done.ends, (Ends{{0, 128 + SIGTERM}, {1, 128 + SIGTERM}}));
  expect_no_child_left();
}

// The worker that takes child 1 is killed as it starts it: child 1 ended as its worker did, and
// the others run on the workers left; with no worker left, they are left unrun, said so.
TEST(ChildProcessesTest, AWorkerEndedByForceNeitherHangsTheRunNorLosesItsChild) {
  const auto start = [](std::size_t i) -> std::optional<pid_t> {
    if (i == 1) ::raise(SIGKILL);  // in the worker
    return copy_running([] { return ExitStatus::held; });
  };
  const Batch two = run(4, 2, start);
  EXPECT_TRUE(two.all_started);
  EXPECT_EQ(two.ends, (Ends{{0, 0}, {1, 128 + SIGKILL}, {2, 0}, {3, 0}}));
  expect_no_child_left();

  ::testing::internal::CaptureStderr();
  const Batch one = run(4, 1, start);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(one.all_started);
  EXPECT_EQ(one.ends, (Ends{{0, 0}, {1, 128 + SIGKILL}}));
  EXPECT_THAT(said, ::testing::HasSubstr("ended before every one had run"));
  expect_no_child_left();
}

}  // namespace
}  // namespace bv
