#pragma once
// Rich-text markup: <b>, <u>, <color=#RRGGBB>, <color=#RRGGBBAA> and
// <color=name>, each closed by its </...> tag. The text is split into runs of
// one style over the plain text (the tags removed). A tag that is not
// understood stays in the text as it stands, so a stray '<' is shown.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
  std::uint32_t begin = 0;   // byte offset into the plain text
  std::uint32_t length = 0;  // bytes
  bool bold = false;
  bool underline = false;
  bool hasColor = false;  // false: the label's own colour
  Color color = Color::White();
  bool operator==(const TextRun&) const = default;
};

// Parses `text` into `plain` and `runs`, reusing their storage.
void ParseRichText(std::string_view text, std::string& plain, std::vector<TextRun>& runs);
// A colour by name (red, green, blue, white, black, yellow, cyan, magenta,
// orange, purple, grey/gray) or by #RRGGBB / #RRGGBBAA.
std::optional<Color> ParseColor(std::string_view value);

}  // namespace engine
