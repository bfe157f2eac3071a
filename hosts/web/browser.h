#pragma once
// What the web host asks of the page around it (hosts/web/browser.cpp, JavaScript in the page).
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace bv::browser {

// A link in a new tab, with no hold on this page.
void open_tab(const std::string& url);
// The PNG offered to the user: the browser's share sheet where it can share files, else a
// download named `file_name`. The text and link go with it where the share sheet takes them.
void offer_png(const std::vector<std::uint8_t>& png, const std::string& file_name,
               const std::string& text, const std::string& url);
// The lines of a scenario run into <pre id="result">, its data-status the exit status (the
// runner has written them to the console as they came).
void show_result(const std::string& text, int status);
// The app could not start: what it said so far (its problems) into <pre id="result">.
void show_failed_start(int status);

}  // namespace bv::browser
