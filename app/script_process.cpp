#include "app/script_process.h"

#include <spawn.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <csignal>
#include <cstring>

#include "core/class_info.h"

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

std::optional<pid_t> start_own_process(const std::vector<std::string>& args,
                                       const std::filesystem::path& standard_output,
                                       const std::filesystem::path& standard_error,
                                       std::string& error, bool own_process_group) {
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
  if (failure != 0) {
    error = std::strerror(failure);
    return std::nullopt;
  }
  return pid;
}

std::optional<pid_t> start_script_process(const HostOptions& host, const std::string& script,
                                          const ScriptProcessFiles& files, bool update_screenshots,
                                          std::string& error, bool own_process_group) {
  return start_own_process(play_arguments(host, script, files, update_screenshots),
                           files.standard_output, files.standard_error, error, own_process_group);
}

int exit_status_of_wait(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

}  // namespace bv
