#include "sim/frame_worker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr double frame_seconds = 0.25;  // exact in binary: due times compare without rounding

// What ran, and in which frame. Written on the worker while the driving thread waits inside
// advance_to, read after it returns: unsynchronised on purpose, so that under ThreadSanitizer a
// frame that went on before its tasks finished shows up as a race.
struct RunLog {
  int frame = 0;
  std::vector<std::string> runs;
  void note(const std::string& name) { runs.push_back(name + "@" + std::to_string(frame)); }
};

void step(FrameWorker& worker, RunLog& log, int frames) {
  for (int i = 0; i < frames; ++i) {
    ++log.frame;
    worker.advance_to(log.frame * frame_seconds);
  }
}

TEST(FrameWorker, DueTasksRunBeforeTheFrameGoesOnInDueThenArrivalOrder) {
  FrameWorker worker;
  RunLog log;
  const std::vector<std::pair<std::string, double>> tasks = {
      {"late", 0.5},      {"now", 0.0},    {"first-quarter", 0.25}, {"second-quarter", 0.25},
      {"also-now", -1.0}, {"between", 0.3}};
  for (const auto& [name, delay] : tasks)
    worker.schedule(delay, [&log, name = name] { log.note(name); });
  step(worker, log, 3);
  EXPECT_THAT(log.runs, ElementsAre("now@1", "also-now@1", "first-quarter@1", "second-quarter@1",
                                    "between@2", "late@2"));
}

TEST(FrameWorker, ATaskScheduledByARunningTaskWaitsForALaterFrame) {
  struct Case {
    std::string name;
    double delta_seconds;
  };
  for (const Case& c : {Case{"moving clock", frame_seconds}, Case{"clock standing still", 0.0}}) {
    SCOPED_TRACE(c.name);
    FrameWorker worker;
    RunLog log;
    worker.schedule(0.0, [&] {
      log.note("parent");
      worker.schedule(0.0, [&] { log.note("child"); });
    });
    for (int frame = 1; frame <= 3; ++frame) {
      log.frame = frame;
      worker.advance_to(frame * c.delta_seconds);
    }
    EXPECT_THAT(log.runs, ElementsAre("parent@1", "child@2"));
  }
}

TEST(FrameWorker, OnlyFramesWithATaskDueWakeTheWorker) {
  FrameWorker worker;
  RunLog log;
  step(worker, log, 1000);
  EXPECT_EQ(worker.handovers(), 0u);
  worker.schedule(2.0, [&] { log.note("due"); });
  step(worker, log, 1000);
  EXPECT_EQ(worker.handovers(), 1u);
  EXPECT_THAT(log.runs, ElementsAre("due@1008"));
}

// Hand-overs a frame apart find the worker still spinning, a few frames apart spinning for a task
// it sees coming, far apart asleep. Each task schedules the next itself or leaves it to the driving
// thread, turn about. Every task must run in exactly its frame, and no frame may go on before its
// task has (the unsynchronised log and hand-off slot show that under ThreadSanitizer).
TEST(FrameWorker, EveryTaskRunsInItsFrameHoweverFarApartTheHandOversCome) {
  struct Case {
    std::string name;
    std::vector<int> gaps;  // frames from one task to the next
  };
  const std::vector<Case> cases = {
      {"every frame", std::vector<int>(200, 1)},
      {"a few frames apart", {3, 2, 5, 4, 3, 7, 2, 6, 3, 5, 4, 2, 8, 3, 2, 5}},
      {"far apart", {40, 120, 60, 300, 90}},
      {"mixed", {1, 1, 1, 60, 1, 1, 9, 2, 1, 400, 1, 3, 1, 1, 30, 1, 1, 1, 2, 1}},
  };
  constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameWorker worker;
    RunLog log;
    std::size_t driver_schedules = none;  // set by a task, read after its frame returned
    std::function<void(std::size_t)> run = [&](std::size_t i) {
      log.note("t" + std::to_string(i));
      const std::size_t next = i + 1;
      if (next == c.gaps.size()) return;
      if (next % 2 == 1) {
        worker.schedule(c.gaps[next] * frame_seconds, [&run, next] { run(next); });
      } else {
        driver_schedules = next;
      }
    };
    worker.schedule(c.gaps[0] * frame_seconds, [&run] { run(0); });
    std::vector<std::string> expected;
    int due = 0;
    for (std::size_t i = 0; i < c.gaps.size(); ++i) {
      due += c.gaps[i];
      expected.push_back("t" + std::to_string(i) + "@" + std::to_string(due));
    }
    while (log.frame < due + 2) {
      step(worker, log, 1);
      if (driver_schedules != none) {
        const std::size_t next = std::exchange(driver_schedules, none);
        worker.schedule(c.gaps[next] * frame_seconds, [&run, next] { run(next); });
      }
    }
    EXPECT_THAT(log.runs, ElementsAreArray(expected));
    EXPECT_EQ(worker.handovers(), c.gaps.size());
  }
}

TEST(FrameWorker, NothingRunsAfterStop) {
  FrameWorker worker;
  RunLog log;
  worker.schedule(0.0, [&] { log.note("pending"); });
  worker.stop();
  worker.schedule(0.0, [&] { log.note("after stop"); });
  step(worker, log, 2);
  EXPECT_TRUE(log.runs.empty());
  EXPECT_EQ(worker.handovers(), 0u);
}

// Threads schedule while frames start. Each task must run once, never before the frame its
// scheduling could have seen, and no later than its delay allows after schedule() returned: a
// frame start that missed a published due time fails the upper bound.
TEST(FrameWorker, TasksScheduledFromOtherThreadsRacingFrameStartsRunOnceInTheirFrame) {
  constexpr int thread_count = 4;
  constexpr int tasks_per_thread = 400;
  struct Task {
    int delay_frames = 0;
    std::int64_t started_before = 0;  // frames started when schedule() was called
    std::int64_t started_after = 0;   // and when it returned
    int ran_in = 0;
    int runs = 0;
    int sequence = 0;
    int child_ran_in = 0;
  };
  std::vector<std::vector<Task>> tasks(thread_count, std::vector<Task>(tasks_per_thread));
  std::atomic<std::int64_t> started{0};
  std::atomic<int> schedulers_done{0};
  int ran_in = 0;  // the frame running on the worker; written by the driver while no task runs
  int sequence = 0;
  FrameWorker worker;

  std::vector<std::thread> schedulers;
  for (int t = 0; t < thread_count; ++t) {
    schedulers.emplace_back([&, t] {
      for (int i = 0; i < tasks_per_thread; ++i) {
        Task& task = tasks[t][i];
        task.delay_frames = (i + t) % 3;
        task.started_before = started.load();
        worker.schedule(task.delay_frames * frame_seconds, [&] {
          task.ran_in = ran_in;
          task.sequence = sequence++;
          ++task.runs;
          if (task.delay_frames == 0) worker.schedule(0.0, [&] { task.child_ran_in = ran_in; });
        });
        task.started_after = started.load();
        if (i % 16 == 0) std::this_thread::yield();
      }
      ++schedulers_done;
    });
  }
  auto frame = [&] {
    ran_in = static_cast<int>(started.load()) + 1;
    started.store(ran_in);
    worker.advance_to(ran_in * frame_seconds);
  };
  while (schedulers_done.load() < thread_count) frame();
  for (std::thread& scheduler : schedulers) scheduler.join();
  for (int i = 0; i < 4; ++i) frame();

  for (int t = 0; t < thread_count; ++t) {
    int previous_sequence[3] = {-1, -1, -1};
    for (int i = 0; i < tasks_per_thread; ++i) {
      const Task& task = tasks[t][i];
      SCOPED_TRACE("thread " + std::to_string(t) + " task " + std::to_string(i));
      ASSERT_EQ(task.runs, 1);
      EXPECT_GE(task.ran_in,
                std::max(task.started_before, task.started_before - 1 + task.delay_frames));
      EXPECT_LE(task.ran_in, task.started_after + std::max<std::int64_t>(1, task.delay_frames));
      EXPECT_GT(task.sequence, previous_sequence[task.delay_frames]) << "arrival order";
      previous_sequence[task.delay_frames] = task.sequence;
      if (task.delay_frames == 0) {
        EXPECT_EQ(task.child_ran_in, task.ran_in + 1);
      }
    }
  }
}

}  // namespace
}  // namespace bv
