#include "app/script_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstring>

#include "core/class_info.h"

extern char** environ;

namespace bv {

std::vector<std::string> play_arguments(const HostOptions& host, const std::string& script,
                                        const std::filesystem::path& report,
                                        bool update_screenshots) {
  std::vector<std::string> args{"beatvolt",  "play",
                                "--content", host.content.string(),
                                "--scene",   std::to_string(host.scene)};
  if (host.settings_file) args.insert(args.end(), {"--settings", host.settings_file->string()});
  if (host.platform) args.insert(args.end(), {"--platform", *host.platform});
  if (host.locale) args.insert(args.end(), {"--locale", *host.locale});
  args.insert(args.end(),
              {"--dt", query_text(host.delta_seconds), "--fixed-dt",
               query_text(host.fixed_delta_seconds), "--quiet", "--report", report.string()});
  if (update_screenshots) args.push_back("--update-screenshots");
  args.insert(args.end(), {"--", script});
  return args;
}

std::optional<pid_t> start_script_process(const HostOptions& host, const std::string& script,
                                          const ScriptProcessFiles& files, bool update_screenshots,
                                          std::string& error) {
  const std::vector<std::string> args =
      play_arguments(host, script, files.report, update_screenshots);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  auto into = [](const std::filesystem::path& file) {
    return file.empty() ? std::string("/dev/null") : file.string();
  };
  const std::string out = into(files.standard_output);
  const std::string err = into(files.standard_error);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int failure =
      ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) {
    error = std::strerror(failure);
    return std::nullopt;
  }
  return pid;
}

int exit_status_of_wait(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

}  // namespace bv
