/*
 * Turns the text of a settings file into a Settings value and a list of problems. load_settings
 * reads the bytes and hands them to parse_settings, which has toml_text_problem screen the text,
 * parses it, overlays the tree on default_settings through a Reader, and then runs check_settings
 * on the merged result. The schema tables drive both the reading and the hints for unknown keys.
 * Text that fails the screening or the parse yields the defaults and a single problem; past that
 * point mistakes are gathered, and the Reader sorts them by the positions it noted while reading.
 */
#include "engine/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include <toml++/toml.h>

#include "engine/toml_text_guard.h"

namespace bv {
namespace {

// ---- The schema: every key the file may hold, written once -------------------------------------

// Exactly one target is set: where a value of that kind goes in the settings.
struct Field {
  // Also the key under which Reader notes a value's position, so check_settings has to spell it
  // the same way or its problem loses its place.
  std::string_view key;  // dotted, from the root
  std::string* (*text)(Settings&) = nullptr;
  bool* (*flag)(Settings&) = nullptr;
  double* (*number)(Settings&) = nullptr;
};

// read_table descends only into tables listed here, so a new table needs its own entry besides its
// keys in `fields`; a nested one is written with its full path.
constexpr std::array<std::string_view, 3> tables = {"ads", "ads.network", "share"};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. The order of the rows is the order of the names in the unknown-key message.
constexpr Field fields[] = {
    {.key = "platform", .text = [](Settings& s) { return &s.app.platform; }},
    {.key = "locale", .text = [](Settings& s) { return &s.locale; }},
    {.key = "ads.app_id", .text = [](Settings& s) { return &s.app.ads.app_id; }},
    {.key = "ads.banner_unit", .text = [](Settings& s) { return &s.app.ads.banner_unit; }},
    {.key = "ads.fullscreen_unit", .text = [](Settings& s) { return &s.app.ads.fullscreen_unit; }},
    {.key = "ads.rewarded_unit", .text = [](Settings& s) { return &s.app.ads.rewarded_unit; }},
    {.key = "ads.test_device", .text = [](Settings& s) { return &s.app.ads.test_device; }},
    {.key = "ads.network.fill", .flag = [](Settings& s) { return &s.network.fill; }},
    {.key = "ads.network.online", .flag = [](Settings& s) { return &s.network.online; }},
    {.key = "ads.network.latency",
     .number = [](Settings& s) { return &s.network.latency_seconds; }},
    {.key = "ads.network.reward_type", .text = [](Settings& s) { return &s.network.reward_type; }},
    {.key = "ads.network.reward_amount",
     .number = [](Settings& s) { return &s.network.reward_amount; }},
    {.key = "share.store_host", .text = [](Settings& s) { return &s.app.store_host; }},
    {.key = "share.outbox", .text = [](Settings& s) { return &s.share_outbox; }},
};

// Null means the key is not in the schema. The pointer goes into the static table, so it stays
// valid.
const Field* find_field(std::string_view key) {
  for (const Field& field : fields) {
    if (field.key == key) {
      return &field;
    }
  }
  return nullptr;
}

bool is_table(std::string_view key) {
  return std::find(tables.begin(), tables.end(), key) != tables.end();
}

// At the root the prefix is empty and no dot is added: "" and "ads" give "ads", then "ads" and
// "network" give "ads.network".
std::string joined(std::string_view prefix, std::string_view key) {
  return prefix.empty() ? std::string(key) : std::string(prefix) + "." + std::string(key);
}

// The name of `key` directly inside the table `prefix`; empty when it is not a direct child.
std::string_view child_name(std::string_view key, std::string_view prefix) {
  if (!prefix.empty()) {
    // The size test comes first: it keeps key[prefix.size()] in range. The dot test stops a key
    // that merely begins with the same letters from counting as a child.
    if (key.size() <= prefix.size() + 1 || !key.starts_with(prefix) || key[prefix.size()] != '.') {
      return {};
    }
    key.remove_prefix(prefix.size() + 1);
  }
  // A dot that is left means a deeper level: inside "ads", "ads.network.fill" becomes
  // "network.fill" and is dropped, while "ads.app_id" becomes "app_id" and is kept.
  return key.find('.') == std::string_view::npos ? key : std::string_view{};
}

// "app_id, banner_unit, ..., network": what the table `prefix` may hold, for the unknown-key
// message.
std::string keys_inside(std::string_view prefix) {
  std::string list;
  auto add = [&](std::string_view key) {
    const std::string_view name = child_name(key, prefix);
    if (name.empty()) {
      return;
    }
    if (!list.empty()) {
      list += ", ";
    }
    list += name;
  };
  for (const Field& field : fields) {
    add(field.key);
  }
  // Inner tables are added separately because their fields were dropped as too deep; for "ads"
  // this appends "network" after "test_device".
  for (const std::string_view table : tables) {
    add(table);
  }
  return list;
}

// ---- Forms ------------------------------------------------------------------------------------

constexpr std::size_t publisher_digits = 16;
constexpr std::size_t id_digits = 10;
// The 11 is the length of ad_publisher_prefix, held in step by the static_assert below. The
// message in ad_id_form spells out 16, 10 and 38 by hand, so a change of form has to reach it too.
constexpr std::size_t ad_id_length = 11 + publisher_digits + 1 + id_digits;  // 38
static_assert(ad_publisher_prefix.size() == 11);

// Empty text passes, so the caller has to check the length itself, as is_ad_id does.
bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// prefix + 16 digits + separator + 10 digits.
bool is_ad_id(std::string_view id, char separator) {
  // With the length settled first, `rest` is exactly 27 characters: digits at 0 to 15, the
  // separator at 16, digits at 17 to 26. The indexing below relies on it.
  if (id.size() != ad_id_length || !id.starts_with(ad_publisher_prefix)) {
    return false;
  }
  const std::string_view rest = id.substr(ad_publisher_prefix.size());
  return all_digits(rest.substr(0, publisher_digits)) && rest[publisher_digits] == separator &&
         all_digits(rest.substr(publisher_digits + 1));
}

// Call it only on text that passed is_ad_id; substr throws when the text is shorter than the
// prefix. The result is a view into the caller's string.
std::string_view publisher_of(std::string_view ad_id) {
  return ad_id.substr(ad_publisher_prefix.size(), publisher_digits);
}

// Uppercase hex digits are refused, not converted.
bool is_test_device(std::string_view id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A DNS host name as it may stand in a URL: labels of ASCII letters, digits and inner hyphens,
// joined by single dots. Nothing else, so the host cannot add a port, a path or a user to the URL.
bool is_host_name(std::string_view host) {
  // DNS limits a whole name to 253 characters and each label to 63.
  if (host.empty() || host.size() > 253) {
    return false;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = host.find('.', start);
    const std::string_view label =
        host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return false;
    }
    const bool plain = std::all_of(label.begin(), label.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!plain) {
      return false;
    }
    if (dot == std::string_view::npos) {
      return true;
    }
    // After a trailing dot `start` equals the host's size, so the next label is empty and the name
    // is refused: "a.b." fails just as "a..b" does.
    start = dot + 1;
  }
}

// A value quoted for a message: control characters escaped, long values cut.
std::string quote_for_message(std::string_view text) {
  // Counts characters of the input, not of the output, which escapes can make longer.
  constexpr std::size_t shown = 60;
  std::string out = "\"";
  for (const char c : text.substr(0, shown)) {
    // Plain char may be signed; without the cast the bytes of UTF-8 text would be negative,
    // compare below 0x20 and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      constexpr char hex[] = "0123456789abcdef";
      out += "\\x";
      // The two halves of the byte in turn: a newline, 0x0A, becomes \x0a.
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += text.size() > shown ? "...\"" : "\"";
  return out;
}

// The stream's default format drops trailing zeros, so -0.25 reads "-0.25" where std::to_string
// would give "-0.250000"; infinities and NaN come out as words.
std::string number_text(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string ad_id_form(char separator) {
  return std::string(ad_publisher_prefix) + " followed by 16 digits, '" + separator +
         "' and 10 digits (38 characters)";
}

// ---- Reading the TOML tree --------------------------------------------------------------------

std::string_view kind_name(toml::node_type type) {
  switch (type) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a float";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

// A position that tests false is unknown and gives empty text, which with_position takes as the
// sign to leave the key bare.
std::string at_position(const toml::source_position& position) {
  if (!position) {
    return {};
  }
  return std::to_string(position.line) + ":" + std::to_string(position.column);
}

std::string with_position(const std::string& key, const toml::source_position& position) {
  const std::string at = at_position(position);
  return at.empty() ? key : key + " (" + at + ")";
}

// Serves one parsed file, in this order: read_table, then add_checked for what check_settings
// found, then take_problems once, since it moves the problems out. It keeps a reference to the
// Settings it fills, so they have to outlive it.
class Reader {
 public:
  Reader(Settings& settings, std::string_view file_name)
      : m_settings(settings), m_file(file_name) {}

  void read_table(const toml::table& table, std::string_view prefix) {
    for (auto&& [name, node] : table) {
      const std::string key = joined(prefix, name.str());
      if (is_table(key)) {
        // The depth of the recursion is bounded by `tables`, not by the file, because an unknown
        // table is never entered.
        if (const toml::table* inner = node.as_table()) {
          read_table(*inner, key);
        } else {
          wrong_kind(key, node, "a table");
        }
      } else if (const Field* field = find_field(key)) {
        read_value(*field, node);
      } else {
        // An unknown table gives one problem for itself and none for its contents. The place is
        // that of the key's name, while wrong_kind points at the value.
        const std::string place =
            prefix.empty() ? "at the top level" : "in [" + std::string(prefix) + "]";
        add(key, name.source().begin,
            std::string(node.is_table() ? "unknown table " : "unknown key ") + place +
                "; known there: " + keys_inside(prefix));
      }
    }
  }

  // A problem of check_settings, placed where the value of its key stands in the file (a value
  // left at its default has no place).
  void add_checked(Problem problem) {
    // The lookup needs the bare dotted key, so it has to come before the position is appended to
    // `where`.
    const auto found = m_positions.find(problem.where);
    const toml::source_position position =
        found == m_positions.end() ? toml::source_position{} : found->second;
    problem.where = with_position(problem.where, position);
    m_problems.push_back({position, std::move(problem)});
  }

  // In file order (the TOML tree is sorted by key), problems without a place last.
  std::vector<Problem> take_problems() {
    auto rank = [](const toml::source_position& p) {
      // Without a place the rank is the largest line number, which sorts behind every real line.
      return p ? std::pair{p.line, p.column}
               : std::pair{~toml::source_index{}, toml::source_index{}};
    };
    // Stable, so problems without a place keep the order in which check_settings reported them.
    std::stable_sort(m_problems.begin(), m_problems.end(),
                     [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
    std::vector<Problem> problems;
    problems.reserve(m_problems.size());
    for (auto& [position, problem] : m_problems) {
      problems.push_back(std::move(problem));
    }
    return problems;
  }

 private:
  // A value of the wrong kind is reported and leaves the default standing, with no position noted
  // for it.
  void read_value(const Field& field, const toml::node& node) {
    const std::string key(field.key);
    if (field.text) {
      if (const auto* text = node.as_string()) {
        *field.text(m_settings) = text->get();
        m_positions.emplace(key, node.source().begin);
      } else {
        wrong_kind(key, node, "a string");
      }
    } else if (field.flag) {
      if (const auto* flag = node.as_boolean()) {
        *field.flag(m_settings) = flag->get();
        m_positions.emplace(key, node.source().begin);
      } else {
        wrong_kind(key, node, "a boolean");
      }
    } else if (field.number) {
      // An integer is accepted for a number and widened, so `latency = 2` and `latency = 2.0` mean
      // the same.
      if (const auto* integer = node.as_integer()) {
        *field.number(m_settings) = static_cast<double>(integer->get());
        m_positions.emplace(key, node.source().begin);
      } else if (const auto* floating = node.as_floating_point()) {
        *field.number(m_settings) = floating->get();
        m_positions.emplace(key, node.source().begin);
      } else {
        wrong_kind(key, node, "a number");
      }
    }
  }

  void wrong_kind(const std::string& key, const toml::node& node, std::string_view expected) {
    add(key, node.source().begin,
        "expected " + std::string(expected) + ", found " + std::string(kind_name(node.type())));
  }

  void add(const std::string& key, const toml::source_position& position, std::string what) {
    m_problems.push_back({position, {m_file, with_position(key, position), std::move(what)}});
  }

  Settings& m_settings;
  std::string m_file;
  std::vector<std::pair<toml::source_position, Problem>> m_problems;
  // Where each value taken from the file stands, by dotted key; a key that is absent here still
  // has its default.
  std::map<std::string, toml::source_position> m_positions;
};

}  // namespace

// On failure the message lists the known names, as in: expected one of android, ios, desktop, got
// "web".
Result<> check_platform(std::string_view name) {
  if (std::find(known_platforms.begin(), known_platforms.end(), name) != known_platforms.end()) {
    return {};
  }
  std::string list;
  for (const std::string_view known : known_platforms) {
    list += (list.empty() ? "" : ", ") + std::string(known);
  }
  return Problem::invalid("expected one of " + list + ", got " + quote_for_message(name));
}

// The four ad identifiers share one publisher number. A file that sets one of them with another
// number therefore has to set all four, or check_settings reports the mix of its own values and
// the defaults.
Settings default_settings() {
  Settings settings;
  settings.app.platform = "android";
  settings.app.ads.app_id = "sim-ad-pub-0000000000000000~0000000000";
  settings.app.ads.banner_unit = "sim-ad-pub-0000000000000000/0000000001";
  settings.app.ads.fullscreen_unit = "sim-ad-pub-0000000000000000/0000000002";
  settings.app.ads.rewarded_unit = "sim-ad-pub-0000000000000000/0000000003";
  settings.app.ads.test_device = "00000000000000000000000000000000";
  settings.app.store_host = "apps.example.org";
  return settings;
}

// Looks at the merged settings, so it works on values from any source and knows no positions. Each
// check adds its own problem and goes on; the locale and the share folder are not examined here.
std::vector<Problem> check_settings(const Settings& settings, std::string_view file_name) {
  std::vector<Problem> problems;
  auto add = [&](std::string_view key, std::string what) {
    problems.push_back({std::string(file_name), std::string(key), std::move(what)});
  };
  const AdSettings& ads = settings.app.ads;

  const bool app_id_ok = is_ad_id(ads.app_id, '~');
  if (!app_id_ok) {
    add("ads.app_id", "expected " + ad_id_form('~') + ", got " + quote_for_message(ads.app_id));
  }

  // The publisher every unit must share: the app id's, or the first good unit's when the app id
  // itself is wrong (already reported), so a mismatch among the units still shows.
  std::optional<std::string_view> publisher;
  // Names the identifier the number was taken from, so the mismatch message can point at both
  // sides.
  std::string_view publisher_from = "ads.app_id";
  if (app_id_ok) {
    publisher = publisher_of(ads.app_id);
  }
  const std::array<std::pair<std::string_view, const std::string*>, 3> units = {{
      {"ads.banner_unit", &ads.banner_unit},
      {"ads.fullscreen_unit", &ads.fullscreen_unit},
      {"ads.rewarded_unit", &ads.rewarded_unit},
  }};
  // With a bad app id and a good banner unit, the banner's number becomes the reference and the
  // two units after it are compared with that. A malformed unit is reported for its form and not
  // compared.
  for (const auto& [key, unit] : units) {
    if (!is_ad_id(*unit, '/')) {
      add(key, "expected " + ad_id_form('/') + ", got " + quote_for_message(*unit));
    } else if (!publisher) {
      publisher = publisher_of(*unit);
      publisher_from = key;
    } else if (publisher_of(*unit) != *publisher) {
      add(key, "publisher number " + std::string(publisher_of(*unit)) + " differs from " +
                   std::string(*publisher) + " of " + std::string(publisher_from) +
                   "; all ad identifiers share one publisher");
    }
  }

  if (Result<> platform = check_platform(settings.app.platform); !platform) {
    add("platform", platform.problem().what);
  }
  if (!is_test_device(ads.test_device)) {
    add("ads.test_device",
        "expected 32 lowercase hex characters, got " + quote_for_message(ads.test_device));
  }
  // TOML floats can be written inf and nan, and NaN < 0.0 is false, so the finite test is needed
  // besides the sign test.
  if (!std::isfinite(settings.network.latency_seconds) || settings.network.latency_seconds < 0.0) {
    add("ads.network.latency", "expected a finite number of seconds >= 0, got " +
                                   number_text(settings.network.latency_seconds));
  }
  // Unlike the latency, a negative amount passes.
  if (!std::isfinite(settings.network.reward_amount)) {
    add("ads.network.reward_amount",
        "expected a finite number, got " + number_text(settings.network.reward_amount));
  }
  if (!is_host_name(settings.app.store_host)) {
    add("share.store_host",
        "expected a host name (letters, digits, hyphens, labels joined by dots), got " +
            quote_for_message(settings.app.store_host));
  }
  return problems;
}

SettingsLoad parse_settings(std::string_view toml_text, std::string_view file_name) {
  SettingsLoad load{default_settings(), {}};
  // Has to run before toml::parse, which must not see the characters this refuses.
  if (const auto problem = toml_text_problem(toml_text)) {
    load.problems.push_back({std::string(file_name),
                             std::to_string(problem->line) + ":" + std::to_string(problem->column),
                             "malformed TOML: " + problem->what});
    return load;
  }
  // The library either throws parse_error or returns a result to test, depending on
  // TOML_EXCEPTIONS; both branches report the same problem and end with the tree in `root`.
  toml::table root;
#if TOML_EXCEPTIONS
  try {
    root = toml::parse(toml_text, file_name);
  } catch (const toml::parse_error& error) {
    load.problems.push_back({std::string(file_name), at_position(error.source().begin),
                             "malformed TOML: " + std::string(error.description())});
    return load;
  }
#else
  toml::parse_result result = toml::parse(toml_text, file_name);
  if (!result) {
    load.problems.push_back({std::string(file_name), at_position(result.error().source().begin),
                             "malformed TOML: " + std::string(result.error().description())});
    return load;
  }
  root = std::move(result).table();
#endif

  Reader reader(load.settings, file_name);
  reader.read_table(root, "");
  // Runs after the whole tree is read, because the publisher check compares several values and
  // add_checked needs the positions noted by then.
  for (Problem& problem : check_settings(load.settings, file_name)) {
    reader.add_checked(std::move(problem));
  }
  load.problems = reader.take_problems();
  return load;
}

// Gives no exception for a file it cannot find or open: the filesystem calls report through `ec`,
// and the failure comes back as a problem beside the defaults.
SettingsLoad load_settings(const std::filesystem::path& file) {
  std::error_code ec;
  // Only a plain file is read: a folder or a pipe is refused before it is opened.
  if (!std::filesystem::is_regular_file(file, ec)) {
    // Chooses the wording only: a folder exists and "cannot be read", a mistyped path is "not
    // found".
    const bool exists = std::filesystem::exists(file, ec);
    return {
        default_settings(),
        {{file.string(), "", exists ? "cannot read the settings file" : "settings file not found",
          Problem::Kind::unreadable}}};
  }
  // Binary, so the bytes reach the parser without line-ending translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    const bool exists = std::filesystem::exists(file, ec);
    return {default_settings(),
            {{file.string(), "",
              exists ? "cannot read the settings file" : "settings file not found"}}};
  }
  std::ostringstream text;
  // For an empty file this sets the fail bit of `text`, not of `in`, so the file goes on to
  // parse_settings as an empty document.
  text << in.rdbuf();
  if (in.bad()) {
    return {default_settings(), {{file.string(), "", "cannot read the settings file"}}};
  }
  return parse_settings(text.str(), file.string());
}

}  // namespace bv
