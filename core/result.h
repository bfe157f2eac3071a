#pragma once
// Problem and Result<T>: what comes back from every place where outside input can be wrong (a
// file, a scene's field, a settings key, a script line or word, a query).
//
// A Problem names the file, the place in it and what is wrong. A Result<T> holds the value, or
// the problems that kept it from being made: one for a line or a file, every mistake found for a
// value that holds many (a button's list of actions). Loaders that go on after a mistake collect
// problems in a list, so `check` can print them all. Value types; any thread.
#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace bv {

struct Problem {
  // invalid: the input itself is wrong; unreadable: it cannot be read at all (a file that is not
  // JSON); failed: it reads well but did not hold when it ran (a script's expect, an ad closed
  // when none is on screen).
  enum class Kind { invalid, unreadable, failed };

  std::string file;   // as the user named it; empty where the caller knows it (a script line)
  std::string where;  // a JSON pointer, a dotted settings key, "line L, column C"; empty: the
                      // whole file
  std::string what;
  Kind kind = Kind::invalid;

  static Problem invalid(std::string what) { return {{}, {}, std::move(what), Kind::invalid}; }
  static Problem failed(std::string what) { return {{}, {}, std::move(what), Kind::failed}; }

  friend bool operator==(const Problem&, const Problem&) = default;
};

// "FILE: WHERE: WHAT", leaving out a place there is not ("FILE: WHAT", "--dt: WHAT").
inline std::string to_text(const Problem& problem) {
  std::string out = problem.file;
  if (!problem.where.empty()) out += (out.empty() ? "" : ": ") + problem.where;
  return out + (out.empty() ? "" : ": ") + problem.what;
}

// Whether some input could not be read at all (a missing file, a file that is not JSON), which a
// caller may tell from an input read but wrong (`check` exits 2 for the one, 1 for the other).
inline bool any_unreadable(const std::vector<Problem>& problems) {
  for (const Problem& problem : problems)
    if (problem.kind == Problem::Kind::unreadable) return true;
  return false;
}

template <class T = void>
class [[nodiscard]] Result {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

 public:
  Result() requires std::is_default_constructible_v<Stored>
  = default;
  // From anything the value can be made of, as std::optional converts.
  template <class U = Stored>
  requires(!std::is_void_v<T> && std::is_constructible_v<Stored, U&&> &&
           !std::is_same_v<std::remove_cvref_t<U>, Result> &&
           !std::is_same_v<std::remove_cvref_t<U>, Problem> &&
           !std::is_same_v<std::remove_cvref_t<U>, std::vector<Problem>>) Result(U&& value)
      : m_state(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(Problem problem) : m_state(std::in_place_index<1>, std::vector{std::move(problem)}) {}
  Result(std::vector<Problem> problems) : m_state(std::in_place_index<1>, std::move(problems)) {
    assert(!std::get<1>(m_state).empty() && "Result: a failure names at least one problem");
  }

  bool ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return ok(); }

  Stored& value() & {
    assert(ok() && "Result: the value of a failure");
    return std::get<0>(m_state);
  }
  const Stored& value() const& {
    assert(ok() && "Result: the value of a failure");
    return std::get<0>(m_state);
  }
  Stored&& value() && {
    assert(ok() && "Result: the value of a failure");
    return std::get<0>(std::move(m_state));
  }
  Stored& operator*() & { return value(); }
  const Stored& operator*() const& { return value(); }
  Stored&& operator*() && { return std::move(*this).value(); }
  Stored* operator->() { return &value(); }
  const Stored* operator->() const { return &value(); }

  // The first problem, for callers that report one.
  const Problem& problem() const { return problems().front(); }
  const std::vector<Problem>& problems() const {
    assert(!ok() && "Result: the problems of a success");
    return std::get<1>(m_state);
  }
  std::vector<Problem> take_problems() && {
    assert(!ok() && "Result: the problems of a success");
    return std::get<1>(std::move(m_state));
  }

 private:
  std::variant<Stored, std::vector<Problem>> m_state;
};

}  // namespace bv
