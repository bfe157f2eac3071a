#pragma once
// ConsoleEditor: the console's lines on a terminal, edited as a shell edits them (libedit): the
// arrows and Emacs keys move and edit, Up and Down walk this run's history, Tab completes the
// line's verb or an object path of the scene as it is now (a list when several fit). Ctrl-C at
// the prompt drops what was typed and gives a fresh prompt (it needs catch_every_interrupt());
// Ctrl-D on an empty line ends the console. One at a time; main loop only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct editline;
struct history;

namespace bv {

class ConsoleEditor {
 public:
  // The words that could stand where `word` is being typed; `before` is the line up to it.
  using Candidates =
      std::function<std::vector<std::string>(std::string_view before, std::string_view word)>;

  ConsoleEditor(std::string prompt, Candidates candidates);
  ConsoleEditor(const ConsoleEditor&) = delete;
  ConsoleEditor& operator=(const ConsoleEditor&) = delete;
  ~ConsoleEditor();

  // The next line, without its newline; none at the end (Ctrl-D, or the terminal closed).
  std::optional<std::string> next_line();

 private:
  static ConsoleEditor* of(editline* el);
  static unsigned char complete(editline* el, int key);
  static const char* prompt_of(editline* el);
  static int read_key(editline* el, wchar_t* key);
  unsigned char complete_here();

  std::string m_prompt;
  Candidates m_candidates;
  editline* m_el = nullptr;
  history* m_history = nullptr;
  int m_keys = 0;  // the terminal, read without blocking (stdin itself if it can't be opened)
};

// The candidates of the scenario console: verbs first on a line, else object paths.
std::vector<std::string> console_candidates(std::string_view before, std::string_view word,
                                            const std::vector<std::string>& verbs,
                                            const std::vector<std::string>& paths);

}  // namespace bv
