// The pictures as their sources in resources/gfx define them, to hold what
// the game reads from the picture files against.
#pragma once

#include <cstdio>
#include <string>

#include "aliens/enemyType.h"
#include "pictures.h"

// The explosion map that the picture of this name must give: every pixel as
// 0xAARRGGBB, indexed [x, y].
inline explosionMap sourceExplosionMap(const std::string& name)
{
    const gen::Picture picture = gen::readPicture(ZARNIVOX_PICTURE_SOURCES, name);
    explosionMap map;
    map.width = picture.width;
    map.height = picture.height;
    for (int x = 0; x < picture.width; ++x) {
        for (int y = 0; y < picture.height; ++y) {
            const uint8_t* rgba = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            map.pixels.push_back(static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
                                 static_cast<uint32_t>(rgba[1]) << 8 | rgba[2]);
        }
    }
    return map;
}

// Empty when the maps are equal, else the size or the first pixel that differs.
inline std::string mapDifference(const explosionMap& got, const explosionMap& want)
{
    if (got.width != want.width || got.height != want.height) {
        return std::to_string(got.width) + " x " + std::to_string(got.height) + " instead of " +
               std::to_string(want.width) + " x " + std::to_string(want.height);
    }
    for (int x = 0; x < want.width; ++x) {
        for (int y = 0; y < want.height; ++y) {
            if (got.at(x, y) == want.at(x, y)) continue;
            char text[80];
            std::snprintf(text, sizeof text, "pixel %d, %d is %08X instead of %08X", x, y, got.at(x, y), want.at(x, y));
            return text;
        }
    }
    return {};
}
