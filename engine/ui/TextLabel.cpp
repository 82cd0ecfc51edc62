#include "engine/ui/TextLabel.h"

namespace engine {

void TextLabel::SetText(std::string_view text) {
  if (text == text_) return;  // a score set every frame costs nothing while it stands
  text_.assign(text);
  if (richText) {
    ParseRichText(text_, plain_, runs_);
  } else {
    plain_ = text_;
    runs_.clear();
    if (!plain_.empty()) runs_.push_back({0, static_cast<std::uint32_t>(plain_.size())});
  }
}

}  // namespace engine
