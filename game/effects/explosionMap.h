// A picture's pixels as particles: the map an alien or an attachment bursts from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class particleGroupType;

// Explosion map: pixels 0xAARRGGBB indexed [x, y].
struct explosionMap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // column-major: [x * height + y]

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(x) * height + y]; }
};

// The picture's pixels; an unreadable file gives an empty map, which bursts into nothing.
explosionMap readExplosionMap(const std::string& path);

// Fills the group with one particle per pixel of the map, column by column, the
// map's corner at (atX, atY); each knows its place in the map as i / w and j / h.
void burstInto(particleGroupType& group, int atX, int atY, const explosionMap& map, int kind);
