#include "app/script_process.h"

#include <spawn.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "core/class_info.h"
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

bool run_child_processes(std::size_t count, int jobs, const ChildProcessCalls& calls) {
  using Clock = std::chrono::steady_clock;
  sigset_t waited_for;
  sigemptyset(&waited_for);
  sigaddset(&waited_for, SIGCHLD);
  for (const int signal : stopping_signals) sigaddset(&waited_for, signal);
  sigset_t unblocked;
  ::sigprocmask(SIG_BLOCK, &waited_for, &unblocked);
  struct sigaction wake {};
  wake.sa_handler = [](int) {};  // SIGCHLD only has to end the wait
  sigemptyset(&wake.sa_mask);
  struct sigaction before {};
  ::sigaction(SIGCHLD, &wake, &before);

  std::map<pid_t, std::pair<std::size_t, Clock::time_point>> running;
  bool started = true;
  bool passed_on = false;
  std::size_t next = 0;
  while (next < count || !running.empty()) {
    while (started && !interrupted() && next < count &&
           running.size() < static_cast<std::size_t>(jobs)) {
      const std::optional<pid_t> pid = calls.start(next);
      started = pid.has_value();
      if (!started) break;
      running.emplace(*pid, std::pair{next, Clock::now()});
      ++next;
    }
    if ((interrupted() || !started) && !passed_on) {
      passed_on = true;
      const int signal = interrupting_signal() == SIGPIPE || interrupting_signal() == 0
                             ? SIGTERM
                             : interrupting_signal();
      for (const auto& [pid, child] : running) ::kill(pid, signal);
    }
    if (running.empty()) break;  // stopped before the rest started
    if (calls.progress) calls.progress();
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, WNOHANG);
    if (pid == 0) {
      ::sigsuspend(&unblocked);
      continue;
    }
    if (pid < 0) break;
    const auto found = running.find(pid);
    if (found == running.end()) continue;
    const auto [index, start] = found->second;
    running.erase(found);
    calls.ended(index, exit_status_of_wait(status),
                std::chrono::duration<double>(Clock::now() - start).count());
  }
  LineOutput::wipe_status_line();
  ::sigaction(SIGCHLD, &before, nullptr);
  ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
  return started;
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
