// The console (`play -`) on a pseudo-terminal, as a user at a terminal has it: Tab completes a
// verb and an object path, Up recalls the last line, Ctrl-C stops the running line and gives the
// prompt back, Ctrl-C at the prompt drops what was typed, Ctrl-D ends with the summary. The
// child's output is awaited with a generous bound that only turns a hang into a failure.
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace bv {
namespace {

class ConsoleOnATerminal {
 public:
  ConsoleOnATerminal() {
    m_child = forkpty(&m_terminal, nullptr, nullptr, nullptr);
    if (m_child == 0) {
      execl(BEATVOLT_BINARY, BEATVOLT_BINARY, "play", "--content", BEATVOLT_CONTENT, "-",
            static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~ConsoleOnATerminal() {
    if (m_child > 0 && !m_ended) {
      kill(m_child, SIGKILL);
      waitpid(m_child, nullptr, 0);
    }
    if (m_terminal >= 0) close(m_terminal);
  }
  bool started() const { return m_child > 0; }

  void type(std::string_view keys) {
    ASSERT_EQ(write(m_terminal, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Reads until `text` has appeared after what earlier waits consumed; false after the bound.
  bool wait_for(std::string_view text, std::chrono::seconds bound = std::chrono::seconds(20)) {
    const auto give_up = std::chrono::steady_clock::now() + bound;
    while (m_seen.find(text, m_from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > give_up || !read_some()) return false;
    }
    m_from = m_seen.find(text, m_from) + text.size();
    return true;
  }
  // The child's exit code once it ends; -1 (and the child killed) if it has not after the bound.
  int exit_status() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(m_child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > give_up) {
        kill(m_child, SIGKILL);
        waitpid(m_child, &status, 0);
        m_ended = true;
        return -1;
      }
      // Drained meanwhile, so the child never waits on a full terminal.
      if (!read_some()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_ended = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& seen() const { return m_seen; }

 private:
  bool read_some() {
    pollfd ready{m_terminal, POLLIN, 0};
    if (poll(&ready, 1, 200) < 0) return false;
    if ((ready.revents & (POLLIN | POLLHUP)) == 0) return true;
    char buffer[4096];
    const ssize_t got = read(m_terminal, buffer, sizeof buffer);
    if (got <= 0) return false;
    m_seen.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int m_terminal = -1;
  pid_t m_child = -1;
  bool m_ended = false;
  std::string m_seen;
  std::size_t m_from = 0;
};

TEST(ConsoleTest, EditsCompletesRecallsStopsAndEndsAsATerminalUserExpects) {
  ConsoleOnATerminal console;
  ASSERT_TRUE(console.started());
  // Keys go in once the prompt is up, as a person types (keys typed ahead meet a terminal that
  // is not yet in the editor's hands).
  const auto at_prompt = [&] { ASSERT_TRUE(console.wait_for("beatvolt> ")) << console.seen(); };

  at_prompt();
  console.type("fra\t1\r");  // the verb completed
  at_prompt();
  console.type("print frame\r");
  EXPECT_TRUE(console.wait_for("stdin:2: frame = 1")) << console.seen();

  at_prompt();
  console.type("print Title/Lo\t.text\r");  // the path completed, no space after it
  EXPECT_TRUE(console.wait_for("stdin:3: Title/Logo.text = Beatvolt")) << console.seen();
  at_prompt();
  console.type("\x1b[A\r");  // Up: the last line again
  EXPECT_TRUE(console.wait_for("stdin:4: Title/Logo.text = Beatvolt")) << console.seen();

  at_prompt();
  console.type("seconds 9000000\r");
  // Its end of line seen, so the line is the editor's: a Ctrl-C before would drop it unrun.
  ASSERT_TRUE(console.wait_for("seconds 9000000\r\n")) << console.seen();
  // Ctrl-C: that line stops, the console stays. A press that reaches the terminal while the
  // editor still holds it raw waits as a byte for the next prompt, so press again, as a user would.
  bool stopped = false;
  for (int press = 0; press < 20 && !stopped; ++press) {
    console.type("\x03");
    stopped = console.wait_for("stdin:5: stopped at frame ", std::chrono::seconds(1));
  }
  EXPECT_TRUE(stopped) << console.seen();

  at_prompt();
  console.type("typed, never run");
  ASSERT_TRUE(console.wait_for("never run")) << console.seen();
  console.type("\x03");  // Ctrl-C at the prompt drops the line
  EXPECT_TRUE(console.wait_for("^C")) << console.seen();
  at_prompt();
  console.type("print Title/Logo.text\r");
  EXPECT_TRUE(console.wait_for("stdin:6: Title/Logo.text = Beatvolt")) << console.seen();

  at_prompt();
  console.type("\x04");  // Ctrl-D
  EXPECT_TRUE(console.wait_for("0 passed, 0 failed")) << console.seen();
  EXPECT_EQ(console.exit_status(), 0) << console.seen();
}

// Keys typed the moment the prompt shows are the editor's alone: each line is echoed once, by
// the editor, not also by the terminal in the moment before the editor takes it.
TEST(ConsoleTest, KeysTypedAsThePromptShowsAreEchoedOnceAndRun) {
  // On one core with the console, the keys are written while the console is between its prompt
  // and its next read, as happens on a busy machine.
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> restore(
      &all, [](cpu_set_t* cpus) { sched_setaffinity(0, sizeof *cpus, cpus); });
  ConsoleOnATerminal console;
  ASSERT_TRUE(console.started());
  constexpr int lines = 1000;
  for (int line = 1; line <= lines; ++line) {
    ASSERT_TRUE(console.wait_for("beatvolt> ")) << console.seen();
    console.type("print frame\r");
    ASSERT_TRUE(console.wait_for("stdin:" + std::to_string(line) + ": frame = 0"))
        << console.seen();
  }
  const std::string& seen = console.seen();
  int echoed = 0;
  for (std::size_t at = seen.find("print frame"); at != std::string::npos;
       at = seen.find("print frame", at + 1)) {
    ++echoed;
  }
  EXPECT_EQ(echoed, lines) << seen;
  console.type("\x04");
  EXPECT_TRUE(console.wait_for("0 passed, 0 failed")) << console.seen();
  EXPECT_EQ(console.exit_status(), 0) << console.seen();
}

// Presses that land while the editor is busy with a key, not waiting for the next, still only
// drop the line: the prompt comes back every time and the console goes on.
TEST(ConsoleTest, CtrlCPressedAtAnyMomentOfEditingOnlyDropsTheLine) {
  ConsoleOnATerminal console;
  ASSERT_TRUE(console.started());
  ASSERT_TRUE(console.wait_for("beatvolt> ")) << console.seen();
  for (int press = 0; press < 300; ++press) {
    console.type("typed");
    std::this_thread::sleep_for(std::chrono::microseconds(press % 30 * 10));
    console.type("\x03");
    ASSERT_TRUE(console.wait_for("beatvolt> ", std::chrono::seconds(5)))
        << "press " << press << "\n"
        << console.seen();
  }
  console.type("print frame\r");
  EXPECT_TRUE(console.wait_for(": frame = 0")) << console.seen();
  ASSERT_TRUE(console.wait_for("beatvolt> ")) << console.seen();
  console.type("\x04");
  EXPECT_TRUE(console.wait_for("0 passed, 0 failed")) << console.seen();
  EXPECT_EQ(console.exit_status(), 0) << console.seen();
}
}  // namespace
}  // namespace bv
