#pragma once
// A UI image: a sprite (or a plain rectangle without one) tinted by its colour,
// optionally shown only in part (a fill amount along a direction or around
// the centre), as gauges and progress bars use it.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
 public:
  Image() : Graphic(GraphicKind::Image) {}

  std::shared_ptr<const Sprite> sprite;  // nullptr: a plain rectangle; a border nine-slices it
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillFromEnd = false;  // fill from the right / top / counter-clockwise

  // 0..1, only for ImageType::Filled; values outside are clamped.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
