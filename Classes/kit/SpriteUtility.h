// Sprite makers for the views: a missing picture gives an empty sprite and one log line, never nullptr.
#pragma once

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace SpriteUtility {

// From a frame of the sprite sheet.
engine::Sprite* spriteWithFrame(const std::string& frameName);
engine::Scale9Sprite* scale9WithFrame(const std::string& frameName);
// From a picture file (looked up in the resolution folders).
engine::Sprite* spriteWithFile(const std::string& fileName);
// Shows the picture file on `sprite`, or nothing for an empty name (keeping the sprite's size at zero).
void setSpriteFile(engine::Sprite* sprite, const std::string& fileName);
// Nine-slice insets of half the picture's own size on every side: it stretches from its centre lines.
void stretchFromCentre(engine::Scale9Sprite* sprite);

} // namespace SpriteUtility
