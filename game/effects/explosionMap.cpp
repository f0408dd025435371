/*
 * Reads a picture pixel by pixel into an explosionMap and bursts that map into a particle group;
 * addParticle drops clear pixels and any past its limit, so a burst may hold fewer particles than
 * the map has pixels.
 */
#include "effects/explosionMap.h"

#include "base/toFloat.h"
#include "effects/particleGroupType.h"
#include "platform.h"

explosionMap readExplosionMap(const std::string& path)
{
    explosionMap result;
    const TPixmapPtr map = ReadPixmapFile(path);
    if (!map || map->width <= 0 || map->height <= 0) return result;
    result.width = map->width;
    result.height = map->height;
    result.pixels.resize(static_cast<size_t>(map->width) * map->height);
    for (int x = 0; x < map->width; ++x) {
        for (int y = 0; y < map->height; ++y) {
            result.pixels[static_cast<size_t>(x) * map->height + y] = map->ReadPixel(x, y);
        }
    }
    return result;
}

void burstInto(particleGroupType& group, int atX, int atY, const explosionMap& map, int kind)
{
    const int w = map.width;
    const int h = map.height;
    for (int i = 0; i < w; ++i) {
        // relX runs from 0 at the left column to (w - 1) / w at the right; relY does the same from
        // top to bottom.
        const float relX = toFloat(1.0 * i / w);
        for (int j = 0; j < h; ++j) {
            group.addParticle(atX + i, atY + j, map.at(i, j), kind, relX, toFloat(1.0 * j / h));
        }
    }
}
