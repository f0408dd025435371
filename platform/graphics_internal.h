// Seams between the drawing files (graphics, pictures, font); the game never
// sees this.
#pragma once

#include "testing.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform_internal {

// The renderer drawing goes to, or null before the window (or the test
// target) exists.
SDL_Renderer* currentRenderer();

// A texture made from pixels kept on the CPU, remade whenever the renderer
// is replaced (a new window, a new test target).
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // 0xAARRGGBB pixels, row-major; null when there is no renderer.
    SDL_Texture* get(const uint32_t* pixels, int width, int height, bool filtered);
    // The pixels changed; the next get uploads them again.
    void invalidate() { dirty_ = true; }

private:
    SDL_Texture* texture_ = nullptr;
    unsigned generation_ = 0;
    bool dirty_ = true;
};

// Pending points must reach the target before anything drawn after them.
void flushPoints();

// pixelEdge for a v the caller knows lies within +-1e6.
inline int pixelEdgeInRange(float v)
{
    const float shifted = v - 0.5f;
    const int i = static_cast<int>(shifted);
    return i + (static_cast<float>(i) < shifted);
}

// Rounds a float edge to the first pixel whose centre lies on or after it,
// as a hardware rasteriser does, so every path covers the same pixels.
// Positions far outside (or not numbers) are pinned far outside.
inline int pixelEdge(float v)
{
    if (!(v > -1e6f))
        v = -1e6f;
    else if (v > 1e6f)
        v = 1e6f;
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

// The drawing state the picture and text draws tint with.
struct DrawState {
    int r, g, b;
    float alpha;      // as set; clamped when drawing
    uint8_t alpha8;   // clamped, 0..255
    bool blending;
    uint32_t pointArgb;  // what a point plots with now, kept up to date by every setter
};
const DrawState& drawState();

// Back to the built-in font; part of resetGraphicsForTest.
void resetFontForTest();

// Draw-call recording for tests; the state is taken from drawState().
bool recordingDrawCalls();
void recordDrawCall(testbackend::DrawCall::Kind kind, float x, float y, float w, float h,
                    std::string text = {}, TImagePtr image = nullptr);

}  // namespace platform_internal

// Pixels stay on the CPU so a picture can be loaded before the window and
// survive a change of renderer.
struct TImage::Impl {
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, masked and edge-bled as drawn
    bool filtered = true;
    platform_internal::TextureCache texture;
};
