#pragma once
// The page's address as the web host's command line: `index.html?script=URL&content=URL&
// settings=URL&scene=N&locale=TAG&platform=NAME&dt=S`, each as `beatvolt play` takes it. The page
// fetches the files the URLs name before the app starts and puts each where fetched_file()
// says, under /input; the name a script's lines are reported under is its URL's last part.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/host_options.h"

namespace bv {

struct WebLaunch {
  HostOptions options;  // content: the shipped /content unless ?content= names another
  bool plays_script = false;
  std::vector<std::string> problems;  // each names the parameter: "?scene: ..."
};

inline constexpr std::string_view web_input_folder = "/input";

// Where the page puts what the URL of parameter `name` (script, settings) names: its last path
// part, with anything but letters, digits, '.', '-' and '_' made '_' (so no URL leaves the
// folder). content= is a folder: /input/content.
std::string fetched_file(std::string_view name, std::string_view url);

WebLaunch read_web_query(std::string_view query);

}  // namespace bv
