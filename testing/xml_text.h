#pragma once
// Text for XML documents the app writes (the JUnit report, the SVG timeline). Pure.
#include <string>
#include <string_view>

namespace bv {

// Text and attribute values: the five XML escapes, control characters XML 1.0 cannot hold (but
// tab and line ends) as '?', and bytes that are not UTF-8 (or a character XML cannot hold) as
// `\xNN`, so the document stays well-formed whatever a script held.
std::string xml_escaped(std::string_view text);

}  // namespace bv
