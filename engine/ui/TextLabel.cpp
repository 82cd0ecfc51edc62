#include "engine/ui/TextLabel.h"

namespace engine {

void TextLabel::SetText(std::string_view text) {
  // A score set every frame costs nothing while it stands.
  if (text == text_ && richText == parsedRich_) return;
  text_.assign(text);
  Parse();
}

void TextLabel::Parse() const {
  ++revision_;
  parsedRich_ = richText;
  if (richText) {
    ParseRichText(text_, plain_, runs_);
  } else {
    plain_ = text_;
    runs_.clear();
    if (!plain_.empty()) runs_.push_back({0, static_cast<std::uint32_t>(plain_.size())});
  }
}

}  // namespace engine
