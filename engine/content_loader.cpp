/*
 * Reads build.json into a list of scenes, other files and a screen size, then parses each listed
 * scene into the content it returns. Mistakes gather in one ProblemList along the way, and any
 * entry there turns the result into a failure at the end. Two cases stop early: text that cannot
 * be read or parsed, and a root that is not an object. Each path travels with its JSON pointer, so
 * a later failure names the entry that caused it.
 */
#include "engine/content_loader.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/checked_json.h"
#include "engine/clip_cache.h"
#include "engine/json_reading.h"
#include "engine/problem_list.h"
#include "engine/scene_parser.h"

namespace bv {
namespace {

using json_reading::child_pointer;
using json_reading::excerpt;
using json_reading::Json;
using json_reading::kind_of;

// Gives the bytes unchanged, or nullopt when the path is not a regular file, cannot be opened or
// fails while being read. An empty file is no failure: it gives an empty string, because `in`, not
// `text`, is what gets tested.
std::optional<std::string> read_file(const std::filesystem::path& file) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file, ignored)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

struct BuildList {
  std::vector<std::pair<std::string, std::string>> scenes;  // relative path, its JSON pointer
  std::vector<std::pair<std::string, std::string>> files;   // the other files, the same way
  ScreenSize screen;
};

// A path inside the content folder: relative, and no part of it "..".
bool stays_inside(const std::string& path) {
  // A leading slash is tested apart from is_absolute, since on Windows a path such as "/a.wav" has
  // no drive and does not count as absolute. Any ".." part is refused, even in "a/../b.wav", which
  // would end up inside.
  const std::filesystem::path relative(path);
  if (relative.is_absolute() || path.starts_with('/')) return false;
  for (const auto& part : relative)
    if (part == "..") return false;
  return true;
}

// Gives nullopt for a root that is not an object; other mistakes go into `problems` and the list
// still comes back with its good entries, so the caller can check those as well.
std::optional<BuildList> read_build_list(const Json& root, ProblemList& problems) {
  if (!root.is_object()) {
    problems.add("", "a build list is an object {\"scenes\": [...]}, found " + kind_of(root));
    return std::nullopt;
  }
  BuildList list;
  for (const auto& [key, value] : root.items()) {
    if (key != "scenes" && key != "screen" && key != "files") {
      problems.add(child_pointer("", key),
                   "unknown key \"" + key + "\" (a build list has scenes, screen, files)");
    }
  }
  const auto scenes = root.find("scenes");
  if (scenes == root.end() || !scenes->is_array() || scenes->empty()) {
    problems.add(scenes == root.end() ? "" : "/scenes",
                 "a build list needs \"scenes\": a non-empty array of scene file paths");
  } else {
    for (std::size_t i = 0; i < scenes->size(); ++i) {
      const Json& path = (*scenes)[i];
      const std::string at = child_pointer("/scenes", i);
      if (!path.is_string() || path.get<std::string>().empty()) {
        problems.add(at, "expected a scene file path, found " + excerpt(path));
      } else {
        list.scenes.emplace_back(path.get<std::string>(), at);
      }
    }
  }
  // Every other file the content needs (its sounds), for readers that fetch a folder by name.
  if (const auto files = root.find("files"); files != root.end()) {
    if (!files->is_array()) {
      problems.add("/files", "\"files\" is an array of the content's other file paths, found " +
                                 excerpt(*files));
    } else {
      for (std::size_t i = 0; i < files->size(); ++i) {
        const Json& path = (*files)[i];
        const std::string at = child_pointer("/files", i);
        if (!path.is_string() || path.get<std::string>().empty()) {
          problems.add(at, "expected a file path, found " + excerpt(path));
        } else if (!stays_inside(path.get<std::string>())) {
          problems.add(at, "\"" + path.get<std::string>() + "\" is outside the content folder");
        } else {
          list.files.emplace_back(path.get<std::string>(), at);
        }
      }
    }
  }
  if (const auto screen = root.find("screen"); screen != root.end()) {
    // The range is tested as a 64-bit value, before the sides are narrowed to int below.
    const auto side = [&](std::size_t i) {
      const Json& value = (*screen)[i];
      return value.is_number_integer() && value.get<std::int64_t>() > 0 &&
             value.get<std::int64_t>() <= largest_screen_side;
    };
    // The array and size tests come first, so `side` indexes only an array of two.
    const bool two_sizes = screen->is_array() && screen->size() == 2 && side(0) && side(1);
    if (two_sizes) {
      list.screen = {(*screen)[0].get<int>(), (*screen)[1].get<int>()};
    } else {
      problems.add("/screen", "a screen is [width, height] in pixels (1 ... " +
                                  std::to_string(largest_screen_side) + "), found " +
                                  excerpt(*screen));
    }
  }
  return list;
}

}  // namespace

Result<Content> load_content(const std::filesystem::path& folder, const Registry& registry,
                             ClipReading reading) {
  Content content;
  content.folder = folder;
  ProblemList problems;
  problems.file = (folder / "build.json").string();
  const std::optional<std::string> text = read_file(folder / "build.json");
  if (!text) {
    std::error_code ignored;
    if (std::filesystem::is_directory(folder, ignored))
      problems.add("", "cannot read the build list");
    else if (std::filesystem::exists(folder, ignored))
      problems.items.push_back(
          {folder.string(), "", "not a folder (the content is a folder holding build.json)"});
    else
      problems.add("", "no content folder \"" + folder.string() + "\"");
    // add() leaves the kind at its default, so it is set here for the entries of this branch.
    for (Problem& problem : problems.items) problem.kind = Problem::Kind::unreadable;
    return std::move(problems.items);
  }
  // Not JSON is as unreadable as a missing file: its problems say so.
  Result<Json> json = parse_checked_json(*text, problems.file);
  if (!json) return std::move(json).take_problems();
  const std::optional<BuildList> list = read_build_list(*json, problems);
  if (!list) return std::move(problems.items);
  content.screen = list->screen;
  for (const auto& [relative, pointer] : list->files) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(folder / relative, ignored))
      problems.add(pointer, "names the file \"" + relative + "\", which is not there");
  }

  // One cache is handed to each parse, so clips are shared between scenes and its size gives the
  // count of distinct files.
  ClipCache clips(folder, reading);
  for (const auto& [relative, pointer] : list->scenes) {
    const std::filesystem::path file = folder / relative;
    const std::optional<std::string> scene_text = read_file(file);
    if (!scene_text) {
      problems.add(pointer, "cannot read the scene file \"" + relative + "\"");
      // Going on lets the remaining scenes report their own mistakes. The gap it leaves in
      // content.scenes, which would shift later build indices, never gets out, because the added
      // problem fails the load.
      continue;
    }
    Result<SceneDocument> parse = parse_scene(*scene_text, file.string(), registry, clips);
    if (parse)
      content.scenes.push_back(*std::move(parse));
    else
      problems.add(std::move(parse).take_problems());
  }
  content.clip_count = clips.size();
  if (!problems.empty()) return std::move(problems.items);  // all or nothing
  return content;
}

}  // namespace bv
