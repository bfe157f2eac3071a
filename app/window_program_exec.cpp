// `beatvolt` of a build with the window: the window's program is a separate executable.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/content_location.h"
#include "app/window_program.h"
#include "hosts/host_start.h"

namespace bv {

std::optional<ExitStatus> hand_to_window_program(int argc, char** argv, bool content_given,
                                                 const std::string& content) {
  namespace fs = std::filesystem;
  const fs::path self = running_executable(argc > 0 ? argv[0] : nullptr);
  // Beside this one in a build tree; installed, where the prefix keeps its private programs.
  const fs::path candidates[] = {
      self.parent_path() / BEATVOLT_WINDOW_PROGRAM,
      (self.parent_path() / BEATVOLT_WINDOW_PROGRAM_FROM_BINDIR / BEATVOLT_WINDOW_PROGRAM)
          .lexically_normal(),
  };
  std::vector<std::string> words(argv, argv + argc);
  if (!content_given && words.size() > 1) words.insert(words.begin() + 2, {"--content", content});
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  args.push_back(nullptr);
  std::string looked;
  for (const fs::path& program : candidates) {
    ::execv(program.c_str(), args.data());
    looked += (looked.empty() ? "" : ", ") + program.string() + " (" + std::strerror(errno) + ")";
  }
  complain("beatvolt " + words[1] +
           ": this needs the window's program, which is not there (looked for " + looked + ")");
  return ExitStatus::invalid;
}

}  // namespace bv
