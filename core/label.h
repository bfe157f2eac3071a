#pragma once
// Label: an on-screen text whose string the code sets.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/color.h"
#include "core/component.h"
#include "core/watches.h"

namespace bv {

class Label final : public Component {
 public:
  static constexpr std::string_view type_name = "Label";

  const std::string& get_text() const { return text; }
  // Keeps the buffer's capacity, so a steady countdown allocates nothing.
  void set_text(std::string_view new_text) {
    text.assign(new_text);
    ++m_writes;
    if (m_watches != nullptr) m_watches->signal(this);
  }
  // The pieces one after another as the new text, in one write (none may point into the label's
  // own text).
  void set_text_joined(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    text.resize(size);  // within the capacity it has kept: no allocation
    char* out = text.data();
    for (const std::string_view piece : pieces) {
      assert((piece.data() + piece.size() <= text.data() ||
              piece.data() >= text.data() + text.capacity()) &&
             "Label::set_text_joined: a piece of the label's own text");
      out = std::copy(piece.begin(), piece.end(), out);
    }
    ++m_writes;
    if (m_watches != nullptr) m_watches->signal(this);
  }
  // A reader that shows its value on this label wakes (core/watches.h) when anyone writes it.
  void signal_writes_to(Watches& watches) { m_watches = &watches; }
  // How many times set_text ran: a reader that wrote the label can tell whether anyone else did
  // since without comparing its text.
  std::uint64_t writes() const { return m_writes; }
  // For content: a button can put words on a label (a screen's heading names what opened it).
  void SetText(std::string new_text) { set_text(new_text); }

  std::string text;
  float size = 40.0f;
  Color color = Color{0xff, 0xff, 0xff, 0xff};
  std::string align = "left";

  template <class Builder>
  static void declare(Builder& c) {
    c.field("text", &Label::text);
    c.field("size", &Label::size).range(1.0, 1000.0);
    c.field("color", &Label::color);
    c.field("align", &Label::align).choices({"left", "center", "right"});
    c.command("SetText", &Label::SetText);
  }

 private:
  std::uint64_t m_writes = 0;
  Watches* m_watches = nullptr;
};

}  // namespace bv
