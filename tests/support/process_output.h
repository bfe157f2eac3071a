#pragma once
// What the tests that run the built binary read back: its exit status and the text of its two
// streams, and whole files as text.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bv::test {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The whole file as text; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace bv::test
