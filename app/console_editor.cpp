#include "app/console_editor.h"

#include <fcntl.h>
#include <histedit.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cwchar>

#include "hosts/interrupt.h"

namespace bv {
namespace {

constexpr int history_size = 500;

std::string common_prefix(const std::vector<std::string>& words) {
  if (words.empty()) return {};
  std::string prefix = words.front();
  for (const std::string& word : words) {
    std::size_t n = 0;
    while (n < prefix.size() && n < word.size() && prefix[n] == word[n]) ++n;
    prefix.resize(n);
  }
  return prefix;
}

}  // namespace

std::vector<std::string> console_candidates(std::string_view before, std::string_view word,
                                            const std::vector<std::string>& verbs,
                                            const std::vector<std::string>& paths) {
  const bool first_word = before.find_first_not_of(" \t") == std::string_view::npos;
  std::vector<std::string> fitting;
  for (const std::string& candidate : first_word ? verbs : paths) {
    if (candidate.starts_with(word)) fitting.push_back(candidate);
  }
  return fitting;
}

ConsoleEditor::ConsoleEditor(std::string prompt, Candidates candidates)
    : m_prompt(std::move(prompt)), m_candidates(std::move(candidates)) {
  const char* terminal = ttyname(STDIN_FILENO);
  const int own =
      terminal == nullptr ? -1 : open(terminal, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (own >= 0) m_keys = own;
  m_el = el_init("beatvolt", stdin, stderr, stderr);
  m_history = history_init();
  HistEvent event;
  history(m_history, &event, H_SETSIZE, history_size);
  history(m_history, &event, H_SETUNIQUE, 1);
  el_set(m_el, EL_CLIENTDATA, this);
  el_set(m_el, EL_PROMPT, &ConsoleEditor::prompt_of);
  el_set(m_el, EL_EDITOR, "emacs");
  el_set(m_el, EL_HIST, history, m_history);
  el_set(m_el, EL_GETCFN, &ConsoleEditor::read_key);
  // The wide form keeps these pointers as given; the narrow form copies and never frees them.
  el_wset(m_el, EL_ADDFN, L"beatvolt-complete", L"complete a verb or an object path",
          &ConsoleEditor::complete);
  el_set(m_el, EL_BIND, "^I", "beatvolt-complete", nullptr);
}

ConsoleEditor::~ConsoleEditor() {
  if (m_el != nullptr) el_end(m_el);
  if (m_history != nullptr) history_end(m_history);
  if (m_keys != STDIN_FILENO) close(m_keys);
}

ConsoleEditor* ConsoleEditor::of(EditLine* el) {
  void* self = nullptr;
  el_get(el, EL_CLIENTDATA, &self);
  return static_cast<ConsoleEditor*>(self);
}

// A press of Ctrl-C can land while the editor is busy with the last key, or on another thread,
// and a read would then sleep through it with the line still there; and the terminal drops what
// was typed ahead of it, so a key that a wait saw may be gone by the read. Hence the wait also
// watches the signals' wakeup, and keys are read without blocking from a description of the
// terminal of the console's own (stdin's flags are the shell's too).
int ConsoleEditor::read_key(EditLine* el, wchar_t* key) {
  const int keys = of(el)->m_keys;
  char bytes[MB_LEN_MAX];
  std::size_t have = 0;
  while (true) {
    clear_interrupt_wakeup();
    if (interrupted()) {
      errno = EINTR;
      return -1;
    }
    pollfd ready[] = {{keys, POLLIN, 0}, {interrupt_wakeup(), POLLIN, 0}};
    if (poll(ready, ready[1].fd < 0 ? 1 : 2, -1) < 0 && errno != EINTR) return -1;
    if (ready[0].revents == 0) continue;
    const ssize_t got = read(keys, &bytes[have], 1);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return -1;
    }
    ++have;
    std::mbstate_t state{};
    const std::size_t used = std::mbrtowc(key, bytes, have, &state);
    if (used == static_cast<std::size_t>(-2) && have < MB_LEN_MAX) continue;  // more to come
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      have = 0;  // not a character: dropped, as the editor's own reader does
      continue;
    }
    return 1;
  }
}

const char* ConsoleEditor::prompt_of(EditLine* el) {
  return of(el)->m_prompt.c_str();
}

unsigned char ConsoleEditor::complete(EditLine* el, int /*key*/) {
  return of(el)->complete_here();
}

unsigned char ConsoleEditor::complete_here() {
  const LineInfo* info = el_line(m_el);
  const std::string_view before(info->buffer,
                                static_cast<std::size_t>(info->cursor - info->buffer));
  const std::size_t start = before.find_last_of(" \t");
  const std::size_t word_start = start == std::string_view::npos ? 0 : start + 1;
  const std::string_view word = before.substr(word_start);
  const std::vector<std::string> fitting = m_candidates(before.substr(0, word_start), word);
  if (fitting.empty()) return CC_REFRESH_BEEP;
  if (fitting.size() == 1) {
    // A verb is followed by its arguments; a path may go on (/Child, .text, :Class.field).
    const bool verb =
        before.substr(0, word_start).find_first_not_of(" \t") == std::string_view::npos;
    const std::string rest = fitting.front().substr(word.size()) + (verb ? " " : "");
    el_insertstr(m_el, rest.c_str());
    return CC_REFRESH;
  }
  const std::string shared = common_prefix(fitting);
  if (shared.size() > word.size()) {
    el_insertstr(m_el, shared.substr(word.size()).c_str());
    return CC_REFRESH;
  }
  // Nothing more to add: show what fits, then the line again.
  std::fputs("\n", stderr);
  std::size_t shown = 0;
  for (const std::string& candidate : fitting) {
    if (shown++ == 40) {
      std::fprintf(stderr, "... and %zu more", fitting.size() - 40);
      break;
    }
    std::fprintf(stderr, "%s  ", candidate.c_str());
  }
  std::fputs("\n", stderr);
  return CC_REDISPLAY;
}

std::optional<std::string> ConsoleEditor::next_line() {
  while (true) {
    // The terminal is the editor's before the prompt shows: keys typed once it is up would
    // otherwise be echoed by the terminal too and wait in its line buffer, which a Ctrl-C empties.
    el_set(m_el, EL_PREP_TERM, 1);
    int count = 0;
    const char* line = el_gets(m_el, &count);
    if (line == nullptr && count < 0 && errno == EINTR && interrupting_signal() == SIGINT) {
      // Ctrl-C at the prompt: what was typed goes, a fresh prompt comes.
      take_interrupt();
      std::fputs("^C\n", stderr);
      el_reset(m_el);
      continue;
    }
    if (line == nullptr || count <= 0) {
      std::fputs("\n", stderr);
      return std::nullopt;
    }
    std::string text(line, static_cast<std::size_t>(count));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) {
      HistEvent event;
      history(m_history, &event, H_ENTER, text.c_str());
    }
    return text;
  }
}

}  // namespace bv
