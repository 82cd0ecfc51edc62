#pragma once
// A UI text label with rich text. Setting the text parses it once into the
// plain text and its runs of style, which the renderer draws; switching
// richText parses it again, the new way, when it is next read or set.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class TextLabel final : public Graphic {
 public:
  TextLabel() : Graphic(GraphicKind::Label) { raycastTarget = false; }

  float fontSize = 36.0f;  // canvas units
  bool bold = false;       // the whole label
  TextAlignment alignment = TextAlignment::Center;
  bool richText = true;  // false: tags are shown as they stand
  // A rim of `outlineColor` round every glyph, `outlineWidth` canvas units
  // wide (0: none): the text reads over whatever lies behind it.
  Color outlineColor = Color::Clear();
  float outlineWidth = 0.0f;
  // How far the colours that tags give are lifted towards white (0 to 1), for
  // a label on a dark backing: pure blue reads there as a light blue.
  float tagColorLift = 0.0f;

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  // The text without its tags, and its runs of one style each.
  const std::string& PlainText() const {
    if (richText != parsedRich_) Parse();
    return plain_;
  }
  std::span<const TextRun> Runs() const {
    if (richText != parsedRich_) Parse();
    return runs_;
  }
  // Changes whenever what the label shows changes (its text, or the way its
  // tags are read), and only then: a painter keeps the glyphs it laid out for
  // a revision while it stands, as a score rewritten every frame mostly does.
  std::uint64_t Revision() const {
    if (richText != parsedRich_) Parse();
    return revision_;
  }

 private:
  void Parse() const;

  std::string text_;
  // What text_ shows, as of the last parse, and whether that parse read its tags.
  mutable std::string plain_;
  mutable std::vector<TextRun> runs_;
  mutable bool parsedRich_ = true;
  mutable std::uint64_t revision_ = 0;
};

}  // namespace engine
