// Ctrl-C to a real suite with a JUnit report, through the executable: the scripts that were
// running are marked interrupted, with where they stopped, the ones that never started skipped,
// the one that ended keeps its result, and the suite exits 130.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/content_folder.h"
#include "tests/support/process_output.h"

extern char** environ;

namespace bv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr const char* limits = "ulimit -t 120";
#else
constexpr const char* limits = "ulimit -t 30";
#endif

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(SuiteInterruptTest, CtrlCMarksRunningScriptsInterruptedAndUnstartedOnesSkipped) {
  test::ContentFolder folder;
  folder.single_scene(
      R"([{ "name": "Door", "components": [ { "type": "Label", "text": "closed" } ] }])");
  // Two at a time: a ends, b and c run until stopped (each says it started by writing its
  // screenshot), d waits for a free place that never comes.
  folder.file("suite/a_ends.script", "expect Door.active true\n");
  folder.file("suite/b_runs.script", "frames 1\nscreenshot b.png\nseconds 10000000\n");
  folder.file("suite/c_runs.script", "frames 1\nscreenshot c.png\nseconds 10000000\n");
  folder.file("suite/d_waits.script", "expect Door.active true\n");
  const std::filesystem::path dir = folder.path();

  const std::string command = std::string(limits) + " && cd '" + dir.string() +
                              "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" +
                              BEATVOLT_BINARY +
                              "' play --content . -j 2 --junit report.xml suite </dev/null "
                              ">out.txt 2>err.txt";
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  // Until both long scripts are under way, or the suite ended on its own (a failure below).
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int raw = 0;
  bool ended = false;
  while (!(std::filesystem::exists(dir / "b.png") && std::filesystem::exists(dir / "c.png"))) {
    if (::waitpid(pid, &raw, WNOHANG) == pid) {
      ended = true;
      break;
    }
    if (std::chrono::steady_clock::now() > give_up) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ended) {
    ::kill(pid, SIGINT);
    ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
  }
  const std::string err = test::slurp(dir / "err.txt");
  ASSERT_FALSE(ended) << "the suite ended before it was stopped:\n" << err;
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw) << ":\n" << err;
  EXPECT_EQ(WEXITSTATUS(raw), 130) << err;
  EXPECT_THAT(err, HasSubstr("suite: 4 scripts, 1 held, 0 failed, 0 invalid, 3 interrupted or "
                             "not run"));

  const std::string xml = test::slurp(dir / "report.xml");
  EXPECT_THAT(xml, HasSubstr("tests=\"4\" failures=\"0\" errors=\"2\" skipped=\"1\""));
  EXPECT_THAT(xml, HasSubstr("<testcase name=\"a_ends\" classname=\"suite\" "
                             "file=\"suite/a_ends.script\" time=\""));
  for (const char* running : {"b_runs", "c_runs"}) {
    SCOPED_TRACE(running);
    const std::size_t at = xml.find("<testcase name=\"" + std::string(running) + "\"");
    ASSERT_NE(at, std::string::npos) << xml;
    const std::string testcase = xml.substr(at, xml.find("</testcase>", at) - at);
    EXPECT_THAT(testcase, HasSubstr("<error message=\"interrupted by Ctrl-C at frame "));
    EXPECT_THAT(testcase, HasSubstr("type=\"interrupted\">suite/" + std::string(running) +
                                    ".script: interrupted by Ctrl-C at frame "));
  }
  const std::size_t waits = xml.find("<testcase name=\"d_waits\"");
  ASSERT_NE(waits, std::string::npos) << xml;
  EXPECT_THAT(xml.substr(waits), HasSubstr("<skipped message=\"not run: the run was interrupted "
                                           "before it started\"/>"));
  EXPECT_EQ(count_of(xml, "type=\"interrupted\""), 2u);
  EXPECT_EQ(count_of(xml, "<skipped "), 1u);
  EXPECT_THAT(xml, Not(HasSubstr("type=\"invalid\""))) << "an interruption is no invalid script";
}

}  // namespace
}  // namespace bv
