#include "app/script_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/class_info.h"
#include "hosts/host_start.h"
#include "hosts/interrupt.h"
#include "hosts/line_output.h"

extern char** environ;

namespace bv {

std::vector<std::string> play_arguments(const HostOptions& host, const std::string& script,
                                        const ScriptProcessFiles& files, bool update_screenshots) {
  std::vector<std::string> args{"beatvolt",  "play",
                                "--content", host.content.string(),
                                "--scene",   std::to_string(host.scene)};
  if (host.settings_file) args.insert(args.end(), {"--settings", host.settings_file->string()});
  if (host.platform) args.insert(args.end(), {"--platform", *host.platform});
  if (host.locale) args.insert(args.end(), {"--locale", *host.locale});
  args.insert(args.end(),
              {"--dt", query_text(host.delta_seconds), "--fixed-dt",
               query_text(host.fixed_delta_seconds), "--quiet", "--report", files.report.string()});
  if (!files.timeline.empty()) args.insert(args.end(), {"--timeline", files.timeline.string()});
  if (update_screenshots) args.push_back("--update-screenshots");
  args.insert(args.end(), {"--", script});
  return args;
}

Result<pid_t> start_own_process(const std::vector<std::string>& args,
                                const std::filesystem::path& standard_output,
                                const std::filesystem::path& standard_error,
                                bool own_process_group) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  auto into = [](const std::filesystem::path& file) {
    return file.empty() ? std::string("/dev/null") : file.string();
  };
  const std::string out = into(standard_output);
  const std::string err = into(standard_error);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (own_process_group) flags |= POSIX_SPAWN_SETPGROUP;
  posix_spawnattr_setflags(&attributes, flags);
  posix_spawnattr_setpgroup(&attributes, 0);
  // The parent may block the stopping signals while it waits, or ignore a closed pipe it noted.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  pid_t pid = 0;
  const int failure =
      ::posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) return Problem::invalid(std::strerror(failure));
  return pid;
}

Result<pid_t> start_script_process(const HostOptions& host, const std::string& script,
                                   const ScriptProcessFiles& files, bool update_screenshots,
                                   bool own_process_group) {
  return start_own_process(play_arguments(host, script, files, update_screenshots),
                           files.standard_output, files.standard_error, own_process_group);
}

namespace {

constexpr int stopping_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// In a copy: `file` on descriptor `target`, or exit invalid (nothing has run yet to report it).
void open_onto(const char* file, int flags, int target) {
  const int opened = ::open(file, flags | O_CLOEXEC, 0644);
  if (opened < 0 || ::dup2(opened, target) < 0) ::_exit(exit_code(ExitStatus::invalid));
  ::close(opened);
}

}  // namespace

Result<pid_t> start_copy_process(const std::function<ExitStatus()>& body,
                                 const std::filesystem::path& standard_output,
                                 const std::filesystem::path& standard_error,
                                 bool own_process_group) {
  // What this process still has to write goes out once, here, not again from the copy; a status
  // line is wiped, so the copy has none to wipe in its own output.
  LineOutput::wipe_status_line();
  std::fflush(nullptr);
  const std::string out = standard_output.empty() ? "/dev/null" : standard_output.string();
  const std::string err = standard_error.empty() ? "/dev/null" : standard_error.string();
  const pid_t pid = ::fork();
  if (pid < 0) return Problem::invalid(std::strerror(errno));
  if (pid > 0) return pid;
  if (own_process_group) ::setpgid(0, 0);
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  for (const int signal : stopping_signals) ::sigaction(signal, &defaults, nullptr);
  ::sigaction(SIGCHLD, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  open_onto("/dev/null", O_RDONLY, STDIN_FILENO);
  open_onto(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  open_onto(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
  const ExitStatus status = body();
  std::fflush(nullptr);
  // The parent's objects (its scratch folder, its open files) are the parent's to end.
  ::_exit(exit_code(status));
}

namespace {

using Clock = std::chrono::steady_clock;

// What a worker tells the parent of a child: each write whole, so two workers' never mix in the
// pipe they share.
struct WorkerNews {
  enum Kind : std::uint32_t { started, ended, not_started, not_run };
  Kind kind = started;
  std::uint32_t worker = 0;
  std::uint64_t index = 0;
  std::int32_t exit_status = 0;
  double seconds = 0.0;
};
static_assert(sizeof(WorkerNews) <= PIPE_BUF);

volatile std::sig_atomic_t worker_stop_signal = 0;

void tell(int news, const WorkerNews& said) {
  // A parent that is gone hears nothing; the next read of the queue ends the worker.
  [[maybe_unused]] const ssize_t told = ::write(news, &said, sizeof said);
}

// In a worker: takes the next index from the queue, starts that child, waits for it and tells
// the parent, until the queue is closed and empty. Once a stopping signal is passed on to it, it
// passes it on to the child that runs and starts no other; nor after one that could not start
// (one another worker took meanwhile is stopped with those running). The signals it waits for stay
// blocked but while it waits.
[[noreturn]] void be_worker(std::uint32_t number, int queue, int news,
                            const std::function<std::optional<pid_t>(std::size_t)>& start,
                            const sigset_t& unblocked) {
  ::setpgid(0, 0);  // a Ctrl-C at the terminal reaches the parent alone, which passes it on once
  struct sigaction note {};
  note.sa_handler = [](int signal) { worker_stop_signal = signal; };
  sigemptyset(&note.sa_mask);
  for (const int signal : stopping_signals) ::sigaction(signal, &note, nullptr);
  while (true) {
    std::uint64_t index = 0;
    if (::read(queue, &index, sizeof index) != static_cast<ssize_t>(sizeof index))
      ::_exit(exit_code(ExitStatus::held));
    WorkerNews said;
    said.worker = number;
    said.index = index;
    sigset_t blocked;
    ::sigprocmask(SIG_SETMASK, &unblocked, &blocked);  // a signal that came meanwhile is noted
    ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
    if (worker_stop_signal != 0) {
      said.kind = WorkerNews::not_run;
      tell(news, said);
      continue;
    }
    tell(news, said);
    const Clock::time_point began = Clock::now();
    const std::optional<pid_t> pid = start(static_cast<std::size_t>(index));
    if (!pid) {
      said.kind = WorkerNews::not_started;
      tell(news, said);
      worker_stop_signal = SIGTERM;  // as the parent will pass on: none starts after
      continue;
    }
    bool passed_on = false;
    int status = 0;
    while (true) {
      if (const int signal = worker_stop_signal; signal != 0 && !passed_on) {
        ::kill(*pid, signal == SIGPIPE ? SIGTERM : signal);
        passed_on = true;
      }
      const pid_t ended = ::waitpid(*pid, &status, WNOHANG);
      if (ended == *pid || (ended < 0 && errno != EINTR)) break;
      if (ended == 0) ::sigsuspend(&unblocked);
    }
    said.kind = WorkerNews::ended;
    said.exit_status = exit_status_of_wait(status);
    said.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    tell(news, said);
  }
}

struct Worker {
  pid_t pid = 0;                     // 0: it has ended
  std::optional<std::size_t> child;  // the index of the child it runs
  Clock::time_point since;
};

// The stopping signals and SIGCHLD, blocked from here on but while the run waits (SIGCHLD's
// handler only ends the wait), and put back as they were when it ends.
class WaitedSignals {
 public:
  WaitedSignals() {
    sigset_t waited_for;
    sigemptyset(&waited_for);
    sigaddset(&waited_for, SIGCHLD);
    for (const int signal : stopping_signals) sigaddset(&waited_for, signal);
    ::sigprocmask(SIG_BLOCK, &waited_for, &m_unblocked);
    struct sigaction wake {};
    wake.sa_handler = [](int) {};
    sigemptyset(&wake.sa_mask);
    ::sigaction(SIGCHLD, &wake, &m_before);
  }
  WaitedSignals(const WaitedSignals&) = delete;
  WaitedSignals& operator=(const WaitedSignals&) = delete;
  ~WaitedSignals() {
    ::sigaction(SIGCHLD, &m_before, nullptr);
    ::sigprocmask(SIG_SETMASK, &m_unblocked, nullptr);
  }
  // The mask from before: what a wait lets through.
  const sigset_t& unblocked() const { return m_unblocked; }

 private:
  sigset_t m_unblocked{};
  struct sigaction m_before {};
};

// One run of run_child_processes, in the parent: the queue of indices the workers take from, the
// pipe they tell the parent through, and what the parent knows of each worker and child.
class ChildRun {
 public:
  ChildRun(std::size_t count, const ChildProcessCalls& calls, const sigset_t& unblocked)
      : m_count(count), m_calls(calls), m_unblocked(unblocked) {}
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;

  // The workers are made before the first child, so every child starts from this process as it
  // is. False (said) when none could be made.
  bool start_workers(int jobs) {
    int failure = 0;
    if (::pipe2(m_queue, O_CLOEXEC) != 0 || ::pipe2(m_news, O_CLOEXEC) != 0 ||
        ::fcntl(m_queue[1], F_SETFL, O_NONBLOCK) != 0)
      failure = errno;
    LineOutput::wipe_status_line();
    std::fflush(nullptr);
    const std::size_t wanted = std::min(m_count, static_cast<std::size_t>(std::max(jobs, 1)));
    while (failure == 0 && m_workers.size() < wanted) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(m_queue[1]);
        ::close(m_news[0]);
        be_worker(static_cast<std::uint32_t>(m_workers.size()), m_queue[0], m_news[1],
                  m_calls.start, m_unblocked);
      }
      if (pid < 0)
        failure = errno;
      else
        m_workers.push_back(Worker{pid, std::nullopt, {}});
    }
    close_end(m_queue[0]);
    close_end(m_news[1]);
    if (m_workers.empty() && m_count > 0) {
      complain(std::string("cannot start the processes that run them: ") + std::strerror(failure));
      m_started = false;
    }
    return m_started;
  }

  // Until every child has ended, or the run stopped and those started have ended.
  void run() {
    while (true) {
      const bool stopping = interrupted() || !m_started;
      if (!stopping) queue_what_is_left();
      if (stopping || m_next == m_count) close_end(m_queue[1]);  // workers end once it is empty
      if (stopping) pass_on_stop();
      if (m_waiting == 0 && m_queue[1] < 0) return;  // all ended, or stopped before the rest
      if (m_calls.progress) m_calls.progress();
      if (!read_news(/*wait=*/true)) take_ended_workers();  // a signal, or a worker ended
    }
  }

  // Each worker ends once the queue is closed and empty; none is left behind. False when a child
  // could not be started or the workers ended before every child had run.
  bool finish() {
    for (const Worker& worker : m_workers) {
      if (worker.pid == 0) continue;
      int status = 0;
      while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    close_end(m_queue[1]);
    close_end(m_news[0]);
    LineOutput::wipe_status_line();
    return m_started;
  }

 private:
  static void close_end(int& end) {
    if (end >= 0) ::close(end);
    end = -1;
  }

  void queue_what_is_left() {
    while (m_next < m_count) {
      const std::uint64_t index = m_next;
      if (::write(m_queue[1], &index, sizeof index) != static_cast<ssize_t>(sizeof index)) return;
      ++m_next;
      ++m_waiting;
    }
  }

  // Once: the stopping signal to every worker, SIGTERM for a closed pipe or a child that could
  // not start.
  void pass_on_stop() {
    if (m_passed_on) return;
    m_passed_on = true;
    const int signal = interrupting_signal() == SIGPIPE || interrupting_signal() == 0
                           ? SIGTERM
                           : interrupting_signal();
    for (const Worker& worker : m_workers)
      if (worker.pid != 0) ::kill(worker.pid, signal);
  }

  void take(const WorkerNews& said) {
    if (said.worker >= m_workers.size()) return;
    Worker& worker = m_workers[said.worker];
    switch (said.kind) {
      case WorkerNews::started:
        worker.child = static_cast<std::size_t>(said.index);
        worker.since = Clock::now();
        return;
      case WorkerNews::ended:
        worker.child.reset();
        --m_waiting;
        m_calls.ended(static_cast<std::size_t>(said.index), said.exit_status, said.seconds);
        return;
      case WorkerNews::not_started:
        worker.child.reset();
        --m_waiting;
        m_started = false;
        return;
      case WorkerNews::not_run:
        --m_waiting;
        return;
    }
  }

  bool read_news(bool wait) {
    pollfd ready{m_news[0], POLLIN, 0};
    const int seen = wait ? ::ppoll(&ready, 1, nullptr, &m_unblocked) : ::poll(&ready, 1, 0);
    if (seen <= 0 || (ready.revents & POLLIN) == 0) return false;
    WorkerNews said;
    if (::read(m_news[0], &said, sizeof said) != static_cast<ssize_t>(sizeof said)) return false;
    take(said);
    return true;
  }

  // A worker that ended with children left to run ended by force: the one it ran ended as it
  // did (it cannot say more), and what it would have taken is left unrun. What it told before it
  // ended is read first.
  void take_ended_workers() {
    std::vector<std::pair<pid_t, int>> ended;
    int status = 0;
    for (pid_t pid; (pid = ::waitpid(-1, &status, WNOHANG)) > 0;) ended.emplace_back(pid, status);
    while (read_news(/*wait=*/false)) {
    }
    for (const auto& [pid, how] : ended) worker_ended(pid, how);
    const bool any = std::any_of(m_workers.begin(), m_workers.end(),
                                 [](const Worker& worker) { return worker.pid != 0; });
    if (!any && (m_waiting > 0 || m_next < m_count)) {
      if (m_started) complain("the processes that ran them ended before every one had run");
      m_started = false;
      m_waiting = 0;
    }
  }

  void worker_ended(pid_t pid, int how) {
    for (Worker& worker : m_workers) {
      if (worker.pid != pid) continue;
      worker.pid = 0;
      if (!worker.child) continue;
      --m_waiting;
      const std::size_t index = *worker.child;
      worker.child.reset();
      m_calls.ended(index, exit_status_of_wait(how),
                    std::chrono::duration<double>(Clock::now() - worker.since).count());
    }
  }

  const std::size_t m_count;
  const ChildProcessCalls& m_calls;
  const sigset_t& m_unblocked;
  int m_queue[2] = {-1, -1};
  int m_news[2] = {-1, -1};
  std::vector<Worker> m_workers;
  std::size_t m_next = 0;     // the next index to queue
  std::size_t m_waiting = 0;  // queued, and neither ended nor left unrun
  bool m_started = true;      // every child so far could be started
  bool m_passed_on = false;   // the stopping signal went to the workers
};

}  // namespace

bool run_child_processes(std::size_t count, int jobs, const ChildProcessCalls& calls) {
  const WaitedSignals signals;
  ChildRun run(count, calls, signals.unblocked());
  run.start_workers(jobs);
  run.run();
  return run.finish();
}

ScratchFolder::ScratchFolder(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

int exit_status_of_wait(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

}  // namespace bv
