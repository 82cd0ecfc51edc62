#pragma once
// The five effects' pickup icons, drawn in code: a round coloured badge with a
// white rim and a glyph (a snowflake, an ink drop, a clock, two arrows, two
// chevrons). Made once per run and shared.
#include <memory>

#include "engine/render/Texture.h"

namespace content {

enum class EffectIcon { Freezing, Ink, SlowMotion, Swap, Teleport };

std::shared_ptr<const engine::Sprite> EffectIconSprite(EffectIcon icon);

}  // namespace content
