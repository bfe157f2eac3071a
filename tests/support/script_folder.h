#pragma once
// A scratch folder of scripts with a content folder of its own, for the tests that run the built
// binary's `play` as a user does: from inside that folder, naming scripts by relative paths.
// Both folders are removed when the test ends.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/content_folder.h"
#include "tests/support/process_output.h"
#include "tests/support/temp_dir.h"

namespace bv::test {

class ScriptFolder {
 public:
  explicit ScriptFolder(std::string binary) : m_binary(std::move(binary)) {}

  const std::filesystem::path& path() const { return m_scratch.path(); }
  const ContentFolder& content() const { return m_content; }

  // Writes `bytes` to `relative` inside the folder, its folders made, and returns the file's path.
  std::filesystem::path write(const std::string& relative, std::string_view bytes) const {
    std::filesystem::create_directories((path() / relative).parent_path());
    return m_scratch.write(relative, bytes);
  }

  // `beatvolt play --content CONTENT ARGS` from inside the folder, with nothing on its input;
  // its streams pass through stdout.txt and stderr.txt in the folder.
  Outcome play(const std::string& args) const {
    const auto out = path() / "stdout.txt";
    const auto err = path() / "stderr.txt";
    const std::string command = "cd '" + path().string() + "' && '" + m_binary +
                                "' play --content '" + m_content.path().string() + "' " + args +
                                " </dev/null >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }

 private:
  std::string m_binary;
  ContentFolder m_content;
  TempDir m_scratch;
};

}  // namespace bv::test
