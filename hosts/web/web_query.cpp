/*
 * Turns the page's query string into host options and a list of problems. Pairs are split at '&'
 * and at their first '=' before they are decoded, so an encoded separator stays inside its value.
 * A bad parameter is noted and the reading goes on, so one pass reports them all; the caller must
 * look at the problems before it uses the options.
 */
#include "hosts/web/web_query.h"

#include <array>
#include <cmath>
#include <limits>

#include "script/script_words.h"

namespace bv {
namespace {

// A name added here also needs a branch in read_web_query, or it would be accepted and then
// ignored.
constexpr std::array<std::string_view, 7> parameters = {"script", "content",  "settings", "scene",
                                                        "locale", "platform", "dt"};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// As a form encodes it: '+' is a space, %XX a byte; a '%' without two hex digits stays itself.
std::string decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      // For example, "a%20b+c" becomes "a b c".
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
               hex_digit(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A; the loop's own step passes the '%' and the line
      // below passes the two digits.
      out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string joined_parameters() {
  std::string out;
  for (const std::string_view name : parameters) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

}  // namespace

std::string fetched_file(std::string_view name, std::string_view url) {
  // With the name "script", "a/my song.txt?v=2" is cut to "a/my song.txt", then to "my song.txt",
  // and ends as "/input/script/my_song.txt".
  std::string_view path = url.substr(0, url.find_first_of("?#"));
  while (path.ends_with('/')) path.remove_suffix(1);
  std::string last(path.substr(
      path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1));
  // This works byte by byte, so a letter of two UTF-8 bytes becomes two underscores.
  for (char& c : last) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (!plain) c = '_';
  }
  // A last part that is empty or starts with a dot gets the parameter's name in front: ".."
  // becomes "script..", which is a plain file name and cannot climb out of the folder.
  if (last.empty() || last.front() == '.') last.insert(0, std::string(name));
  return std::string(web_input_folder) + "/" + std::string(name) + "/" + last;
}

WebLaunch read_web_query(std::string_view query) {
  WebLaunch launch;
  HostOptions& options = launch.options;
  options.content = "/content";
  if (query.starts_with('?')) query.remove_prefix(1);
  std::vector<std::string> seen;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // Without another '&' the rest becomes empty, which ends the loop after this pair.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    const std::string name = decoded(pair.substr(0, equals));
    const std::string value =
        equals == std::string_view::npos ? std::string() : decoded(pair.substr(equals + 1));
    const auto problem = [&](const std::string& text) {
      launch.problems.push_back("?" + name + ": " + text);
    };
    bool known = false;
    for (const std::string_view parameter : parameters) known = known || name == parameter;
    if (!known) {
      problem("not a parameter of the page (it takes " + joined_parameters() + ")");
      continue;
    }
    bool repeated = false;
    for (const std::string& earlier : seen) repeated = repeated || earlier == name;
    if (repeated) {
      problem("given twice");
      continue;
    }
    // The name is recorded before its value is checked, so "scene=&scene=1" reports a missing
    // value and then a repeat.
    seen.push_back(name);
    if (value.empty()) {
      problem("needs a value");
      continue;
    }
    if (name == "script") {
      launch.plays_script = true;
      options.script = fetched_file(name, value);
    } else if (name == "content") {
      // The value itself is not used here: the folder is the same whatever the URL.
      options.content = std::string(web_input_folder) + "/content";
    } else if (name == "settings") {
      options.settings_file = fetched_file(name, value);
    } else if (name == "scene") {
      const std::optional<std::int64_t> scene = parse_integer(value);
      // The upper limit keeps the cast to int from changing the number.
      if (!scene || *scene < 0 || *scene > std::numeric_limits<int>::max())
        problem("a build index (0, 1, ...), not \"" + value + "\"");
      else
        options.scene = static_cast<int>(*scene);
    } else if (name == "locale") {
      options.locale = value;
    } else if (name == "platform") {
      options.platform = value;
    } else if (name == "dt") {
      // Its range is checked where --dt's is, with the same words.
      const std::optional<double> delta = parse_number(value);
      // The size is compared as a double, before the cast: 1e39 is refused because a float ends
      // near 3.4e38.
      if (!delta || std::abs(*delta) > std::numeric_limits<float>::max()) {
        problem("a frame's length in seconds, not \"" + value + "\"");
      } else {
        options.delta_seconds = static_cast<float>(*delta);
        options.delta_given = true;
      }
    }
  }
  return launch;
}

}  // namespace bv
