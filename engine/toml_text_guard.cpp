/*
 * Walks settings text once, byte by byte, and returns the first character that TOML does not allow
 * where it stands, or nothing. The Scanner tracks just enough syntax to know whether it is in a
 * comment, in one of the four kinds of string or outside them; it does not validate the rest,
 * which is left to the parser. step handles one piece of text according to the state, and every
 * move goes through advance, which keeps line and column in step with the offset.
 */
#include "engine/toml_text_guard.h"

#include <cstdint>
#include <cstdio>

namespace bv {
namespace {

bool is_ascii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

// "U+00E9" for the UTF-8 sequence at the front of `text`, or "the byte 0xE9" when it is none.
std::string character_name(std::string_view text) {
  // Needs at least one byte of text, since the lead byte is read at once.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  char buffer[24];
  if (length == 0 || text.size() < length) {
    std::snprintf(buffer, sizeof buffer, "the byte 0x%02X", lead);
    return buffer;
  }
  // The mask strips the length marks from the lead byte. For C3 A9 the length is 2: C3 & 1F is 3,
  // and (3 << 6) | 29 is E9, named U+00E9.
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      std::snprintf(buffer, sizeof buffer, "the byte 0x%02X", lead);
      return buffer;
    }
    code = (code << 6) | (byte(i) & 0x3F);
  }
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
  return buffer;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : m_text(text) {}

  std::optional<TextProblem> run() {
    if (m_text.starts_with("\xEF\xBB\xBF")) m_at = 3;  // a byte-order mark, as the library skips it
    while (m_at < m_text.size()) {
      if (auto problem = step()) return problem;
    }
    return std::nullopt;
  }

 private:
  enum class State { outside, comment, basic, literal, multi_basic, multi_literal };

  std::optional<TextProblem> step() {
    const char c = m_text[m_at];
    switch (m_state) {
      case State::outside:
        if (!is_ascii(c)) {
          return refuse(
              "stands outside a string or a comment, where TOML takes only ASCII characters");
        }
        if (c == '#') m_state = State::comment;
        if (c == '"') m_state = opens_triple('"') ? State::multi_basic : State::basic;
        if (c == '\'') m_state = opens_triple('\'') ? State::multi_literal : State::literal;
        break;
      case State::comment:
        if (c == '\n') m_state = State::outside;
        break;
      case State::basic:
        if (c == '\\') {
          // Together with the advance after the switch this passes two characters, so an escaped
          // quote does not end the string.
          advance();  // the escaped character, whatever it is
        } else if (c == '"' || c == '\n') {
          m_state = State::outside;
        }
        break;
      case State::literal:
        if (c == '\'' || c == '\n') m_state = State::outside;
        break;
      case State::multi_basic:
        return multi_basic(c);
      case State::multi_literal:
        if (c == '\'') return close_run('\'');
        break;
    }
    advance();
    return std::nullopt;
  }

  std::optional<TextProblem> multi_basic(char c) {
    const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    // The flag lasts over any run of spaces and line ends; the first other ASCII character clears
    // it and is then handled as usual.
    if (m_skipping_space && space) {
      advance();
      return std::nullopt;
    }
    if (m_skipping_space && !is_ascii(c)) {
      return refuse("follows a line-ending backslash; start the line with an ASCII character");
    }
    m_skipping_space = false;
    if (c == '"') return close_run('"');
    if (c == '\\') {
      advance();
      if (m_at < m_text.size()) {
        const char next = m_text[m_at];
        if (!is_ascii(next)) return refuse("follows a backslash, which starts no escape");
        m_skipping_space = next == ' ' || next == '\t' || next == '\r' || next == '\n';
      }
    }
    advance();
    return std::nullopt;
  }

  // Moves past two of the three quotes; the advance at the end of step takes the third.
  bool opens_triple(char quote) {
    if (m_text.substr(m_at, 3) != std::string(3, quote)) return false;
    advance();
    advance();
    return true;
  }

  // Three to five quotes close a multi-line string (one or two of them may be its last
  // characters); fewer are part of it.
  std::optional<TextProblem> close_run(char quote) {
    std::size_t run = 0;
    while (m_at + run < m_text.size() && m_text[m_at + run] == quote) ++run;
    if (run >= 3) {
      m_state = State::outside;
      // Four quotes are one of content and three that close. A sixth stays unread and is seen
      // outside the string.
      run = std::min<std::size_t>(run, 5);
    }
    for (std::size_t i = 0; i < run; ++i) advance();
    return std::nullopt;
  }

  void advance() {
    if (m_at >= m_text.size()) return;
    const char c = m_text[m_at++];
    if (c == '\n') {
      ++m_line;
      // UTF-8 continuation bytes, 10xxxxxx, add nothing below, so a two-byte character is one
      // column.
      m_column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++m_column;
    }
  }

  TextProblem refuse(const std::string& why) const {
    return {m_line, m_column, "the character " + character_name(m_text.substr(m_at)) + " " + why};
  }

  std::string_view m_text;
  std::size_t m_at = 0;
  std::size_t m_line = 1;
  std::size_t m_column = 1;
  State m_state = State::outside;
  bool m_skipping_space = false;  // after a line-ending backslash in a multi-line basic string
};

}  // namespace

std::optional<TextProblem> toml_text_problem(std::string_view text) {
  return Scanner(text).run();
}

}  // namespace bv
