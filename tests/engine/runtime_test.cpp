/*
 * Logs two lines through a Runtime whose log callback collects them, showing that newline,
 * carriage return and escape bytes arrive spelled out as text while a tab passes unchanged.
 */
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv {
namespace {

TEST(RuntimeLog, ControlCharactersFromOutsideCannotForgeALine) {
  std::vector<std::string> lines;
  RuntimeOptions options;
  options.log = [&](std::string_view line) { lines.emplace_back(line); };
  Runtime runtime(std::move(options));
  runtime.log("reward: coins\nError: fake line\r\x1b[2J\tend");
  runtime.log("plain line");
  EXPECT_EQ(lines, (std::vector<std::string>{"reward: coins\\nError: fake line\\r\\x1b[2J\tend",
                                             "plain line"}));
}

}  // namespace
}  // namespace bv
