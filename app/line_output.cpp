#include "app/line_output.h"

namespace bv {

std::optional<LineOutput> LineOutput::create(const std::filesystem::path& file) {
  std::FILE* opened = std::fopen(file.c_str(), "wb");
  if (opened == nullptr) return std::nullopt;
  return LineOutput(opened, opened);
}

void LineOutput::write(std::string_view line) const {
  std::fwrite(line.data(), 1, line.size(), m_stream);
  std::fputc('\n', m_stream);
  std::fflush(m_stream);
}

}  // namespace bv
