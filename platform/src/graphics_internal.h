// Seams between the drawing files (graphics, pictures, font); the game never
// sees this.
#pragma once

#include "platform.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform_internal {

using platform_detail::pixelEdgeInRange;

// pixelEdgeInRange for any v: positions far outside (or not numbers) are
// pinned far outside.
inline int pixelEdge(float v)
{
    if (!(v > -1e6f)) {
        v = -1e6f;
    } else if (v > 1e6f) {
        v = 1e6f;
    }
    return pixelEdgeInRange(v);
}

// When the next frame is due, in nanoseconds: a period after the previous
// deadline, so the pace does not drift; or now, when that is more than a
// period ago, so a stall is not followed by a burst of catching up.
inline int64_t nextFrameDeadline(int64_t previous, int64_t now, int64_t period)
{
    const int64_t due = previous + period;
    return now - due > period ? now : due;
}

// Texels of a picture or of a glyph atlas: 0xAARRGGBB, rows `stride` apart.
struct Texels {
    const uint32_t* pixels;
    int stride;
    int width;
    int height;
};

// Draws texels with (x, y) the top-left corner, tinted by the draw colour and
// alpha. Filtered ones are sampled bilinearly at fractional positions, others
// snap to whole pixels.
void drawTexels(const Texels& texels, float x, float y, bool filtered);
// The plain loops that drawTexels must match pixel for pixel on every machine.
void drawTexelsPortable(const Texels& texels, float x, float y, bool filtered);

// The points queued so far, not yet in the back buffer.
const platform_detail::QueuedPoint* queuedPoints(size_t& count);

// Blends points into pixels in order, each over what lies there.
void blendPoints(const platform_detail::QueuedPoint* points, size_t count, uint32_t* pixels);
// The plain loop that blendPoints must match pixel for pixel on every machine.
void blendPointsPortable(const platform_detail::QueuedPoint* points, size_t count, uint32_t* pixels);

// Back to the built-in font; part of resetGraphics.
void resetFont();

// The draw alpha as the game gave it, before clamping.
float drawAlphaAsSet();

}  // namespace platform_internal

// Pixels stay in memory of our own, so a picture can be loaded before the
// window and drawn into any target.
struct TImage::Impl {
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, masked and edge-bled as drawn
    bool filtered = true;
};
