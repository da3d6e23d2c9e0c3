#pragma once
// The pictures the map's sprites draw: walking sheets of actors, people, creatures and objects,
// animation cell sheets, balloon icons, screen pictures, the parallax and the minimap textures,
// each laid out as its sprite reads it.
#include <string>

#include "platform/math_types.h"

namespace samplegame {

class Canvas;

// Walking sheets: 4 x 2 characters of 3 steps by 4 directions (down, left, right, up), a sheet of
// objects named with the object prefix "!", and a one-character sheet named with "$".
void WriteCharacterSheets(const std::string& content_root);
// Animation cells (96 px, and 192 px under the full-size prefix), balloons, pictures, the parallax
// and the minimap.
void WriteSpritePictures(const std::string& content_root);

// One person alone on a sheet of 3 steps by 4 directions, in the colours of body, hair and legs.
Canvas PersonSheet(platform::Color body, platform::Color hair, platform::Color legs);

// Writes a PNG at the path under the content root, making its folder; throws std::runtime_error
// when it cannot.
void SaveSpritePicture(const Canvas& canvas, const std::string& content_root, const std::string& path);

}  // namespace samplegame
