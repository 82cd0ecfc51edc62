#pragma once
// The selection panel's avatar pictures, drawn in code: a chunky block of a
// character in its player's colour, and the same with a bright frame and a
// tick once that player has joined.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace content::menus {
std::shared_ptr<const engine::Sprite> AvatarSprite(engine::Color body, bool selected);
}
