/*
 * Splits marked-up text into plain text and runs of one style. ParseRichText scans for '<' and '>'
 * and hands what lies between to applyTag, which changes the current style; text outside tags goes
 * through append, which stamps it with that style. Runs hold byte offsets into the plain text, so
 * the two outputs belong together and must be replaced together.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <utility>

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads both characters unchecked, so the caller must pass two; ParseColor's length check sees to
// that. "80" gives 128 / 255, about 0.5.
std::optional<float> HexByte(std::string_view two) {
  const int hi = HexDigit(two[0]);
  const int lo = HexDigit(two[1]);
  if (hi < 0 || lo < 0) return std::nullopt;
  return static_cast<float>(hi * 16 + lo) / 255.0f;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only, whatever the locale.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The style in force: nesting counts for bold and underline, a stack of colours.
struct Style {
  int bold = 0;
  int underline = 0;
  std::array<Color, 16> colors{};
  int colorDepth = 0;
};

}  // namespace

std::optional<Color> ParseColor(std::string_view value) {
  static constexpr std::pair<std::string_view, Color> kNamed[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},          {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
      {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  // Allows color="red" as well as color=red; the size check keeps a lone quote from counting as a
  // pair.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (!value.empty() && value[0] == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    Color c;
    float* channels[] = {&c.r, &c.g, &c.b, &c.a};
    // Six digits fill only red, green and blue, and alpha keeps Color's default.
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
      const auto byte = HexByte(hex.substr(i * 2, 2));
      if (!byte) return std::nullopt;
      *channels[i] = *byte;
    }
    return c;
  }
  for (const auto& [name, color] : kNamed) {
    if (EqualsIgnoreCase(name, value)) return color;
  }
  return std::nullopt;
}

// The outputs are cleared before the text is read, so `text` must not view into `plain`.
void ParseRichText(std::string_view text, std::string& plain, std::vector<TextRun>& runs) {
  plain.clear();
  runs.clear();
  Style style;
  auto current = [&] {
    TextRun r;
    // The run starts where the plain text ends now, so this has to be called before the piece is
    // appended.
    r.begin = static_cast<std::uint32_t>(plain.size());
    r.bold = style.bold > 0;
    r.underline = style.underline > 0;
    r.hasColor = style.colorDepth > 0;
    if (r.hasColor) r.color = style.colors[static_cast<std::size_t>(style.colorDepth - 1)];
    return r;
  };
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    TextRun r = current();
    if (!runs.empty()) {
      TextRun& last = runs.back();
      // Extends the last run when the style is the same, so "<b>a</b><b>b</b>" yields one bold run
      // of length 2. Colours are compared only when both runs have one.
      if (last.begin + last.length == r.begin && last.bold == r.bold && last.underline == r.underline &&
          last.hasColor == r.hasColor && (!r.hasColor || last.color == r.color)) {
        last.length += static_cast<std::uint32_t>(piece.size());
        plain.append(piece);
        return;
      }
    }
    r.length = static_cast<std::uint32_t>(piece.size());
    runs.push_back(r);
    plain.append(piece);
  };
  // Applies a tag's body (between '<' and '>'); false if it is not one we know.
  auto applyTag = [&](std::string_view tag) {
    if (EqualsIgnoreCase(tag, "b")) return ++style.bold, true;
    // A closing tag without an opening one is swallowed, and the count stays at zero so that a
    // later <b> still works.
    if (EqualsIgnoreCase(tag, "/b")) return style.bold = style.bold > 0 ? style.bold - 1 : 0, true;
    if (EqualsIgnoreCase(tag, "u")) return ++style.underline, true;
    if (EqualsIgnoreCase(tag, "/u")) return style.underline = style.underline > 0 ? style.underline - 1 : 0, true;
    if (EqualsIgnoreCase(tag, "/color")) {
      if (style.colorDepth > 0) --style.colorDepth;
      return true;
    }
    if (tag.size() > 6 && EqualsIgnoreCase(tag.substr(0, 6), "color=")) {
      const auto color = ParseColor(tag.substr(6));
      // An unknown colour makes the whole tag plain text, and the style is left alone.
      if (!color) return false;
      if (style.colorDepth < static_cast<int>(style.colors.size())) {
        style.colors[static_cast<std::size_t>(style.colorDepth++)] = *color;
      } else {
        // With all 16 slots taken the innermost colour is replaced, which keeps the index within
        // the array.
        style.colors.back() = *color;
      }
      return true;
    }
    return false;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      append(text.substr(i));
      break;
    }
    // Text before the tag is added first, so that it keeps the style in force before it.
    append(text.substr(i, open - i));
    const std::size_t close = text.find('>', open + 1);
    // Without another '>' no later tag can be complete, so the rest is shown as it stands.
    if (close == std::string_view::npos) {
      append(text.substr(open));
      break;
    }
    const std::string_view tag = text.substr(open + 1, close - open - 1);
    if (applyTag(tag)) {
      i = close + 1;
    } else {
      // Only the '<' is consumed, since a real tag may begin before the '>' found: "a<b<b>c"
      // becomes "a<bc" with just the c bold.
      append(text.substr(open, 1));  // not a tag: show the '<' and read on after it
      i = open + 1;
    }
  }
}

}  // namespace engine
