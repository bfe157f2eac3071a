// Text for the JUnit report and the timeline: whatever bytes a script or a log held, the
// document stays well-formed XML.
#include "testing/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace bv {
namespace {

TEST(XmlEscaped, KeepsCharactersAndWritesWhatXmlCannotHoldAsBytes) {
  struct Row {
    std::string in;
    std::string out;
  };
  const Row rows[] = {
      {"a<b & \"c\" 'd'>", "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;"},
      {"line\tend\n", "line\tend\n"},
      {"bell\x07", "bell?"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
      {"\xff\xfe", "\\xff\\xfe"},                    // no UTF-8 at all
      {"\xc3", "\\xc3"},                             // cut short at the end
      {"\xc3(", "\\xc3("},                           // cut short by the next character
      {"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xef\xbf\xbe", "\\xef\\xbf\\xbe"},           // U+FFFE, not a character in XML
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.in);
    EXPECT_EQ(xml_escaped(row.in), row.out);
  }
}

}  // namespace
}  // namespace bv
