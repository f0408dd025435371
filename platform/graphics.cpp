// The window, frame pacing and the 2D primitives, over SDL_Renderer.
//
// Points are the hot path (a full screen of particles is 150,000 of them), so
// they are batched and reach the target in one go: blended straight into the
// pixels when we own a software surface, through a layer laid over the
// target otherwise.

#include "graphics_internal.h"
#include "internal.h"
#include "platform.h"
#include "testing.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Point {
    uint16_t x, y;
    uint32_t argb;  // alpha already clamped and folded in
};

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
// Owned back buffer: the test target, or the window's when only the software
// renderer is available (then blitted to the window on present).
SDL_Surface* ownedSurface = nullptr;
bool videoStarted = false;
int targetWidth = 0;
int targetHeight = 0;
// The last centres a point may have and still land on the target.
float plotRight = -1.0f;
float plotBottom = -1.0f;
unsigned rendererGeneration = 1;

int frameHertz = 0;
int64_t lastDeadline = 0;  // nanoseconds of Clock
int presentedFrames = 0;

constexpr platform_internal::DrawState initialState{255, 255, 255, 1.0f, 255, false, 0xFFFFFFFFu};
platform_internal::DrawState state = initialState;
int clearR = 0, clearG = 0, clearB = 0;

// The batch is the first pointCount; the vector only grows, so a frame of
// points is queued without a call to the allocator or a size check inline.
std::vector<Point> points;
size_t pointCount = 0;
// Hardware path: the batch is composited here, then copied over the target.
SDL_Texture* pointLayer = nullptr;
std::vector<uint32_t> layerPixels;

bool recording = false;
std::vector<testbackend::DrawCall> drawCalls;

uint8_t clampAlpha(float alpha)
{
    if (!(alpha > 0.0f))
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<uint8_t>(alpha * 255.0f + 0.5f);
}

uint8_t effectiveAlpha()
{
    return state.blending ? state.alpha8 : 255;
}

uint32_t packedRgb()
{
    return (static_cast<uint32_t>(state.r) << 16) | (static_cast<uint32_t>(state.g) << 8) |
           static_cast<uint32_t>(state.b);
}

void refreshPointArgb()
{
    state.pointArgb = (static_cast<uint32_t>(effectiveAlpha()) << 24) | packedRgb();
}

void setTargetSize(int width, int height)
{
    targetWidth = width;
    targetHeight = height;
    plotRight = static_cast<float>(width) - 0.5f;
    plotBottom = static_cast<float>(height) - 0.5f;
}

void destroyTarget()
{
    pointCount = 0;
    if (renderer)
        SDL_DestroyRenderer(renderer);  // and its textures
    renderer = nullptr;
    pointLayer = nullptr;
    if (ownedSurface)
        SDL_FreeSurface(ownedSurface);
    ownedSurface = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    setTargetSize(0, 0);
    // Textures died with the renderer; their caches must not touch them.
    ++rendererGeneration;
}

bool makeOwnedTarget(int width, int height)
{
    ownedSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!ownedSurface)
        return false;
    SDL_SetSurfaceBlendMode(ownedSurface, SDL_BLENDMODE_NONE);
    renderer = SDL_CreateSoftwareRenderer(ownedSurface);
    return renderer != nullptr;
}

[[noreturn]] void failWindow(const std::string& why)
{
    std::fprintf(stderr, "%s: cannot open the window: %s\n",
                 ApplicationTitle.empty() ? "Zarnivox" : ApplicationTitle.c_str(), why.c_str());
    std::exit(1);
}

std::string sdlError(const char* what)
{
    return std::string(what) + " (" + SDL_GetError() + ")";
}

// Without a display SDL falls back to drivers that show nothing; a window
// nobody can see is no window, unless SDL_VIDEODRIVER asked for it.
bool invisibleVideoDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || (asked && *asked))
        return false;
    return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

// Same arithmetic as SDL's software blender, so a point and a rectangle of
// one colour and alpha leave the same pixel.
inline uint32_t blendPixel(uint32_t src, uint32_t dst)
{
    const unsigned a = src >> 24;
    const unsigned ia = 255 - a;
    const unsigned r = ((src >> 16) & 0xFF) * a / 255 + ((dst >> 16) & 0xFF) * ia / 255;
    const unsigned g = ((src >> 8) & 0xFF) * a / 255 + ((dst >> 8) & 0xFF) * ia / 255;
    const unsigned b = (src & 0xFF) * a / 255 + (dst & 0xFF) * ia / 255;
    const unsigned da = (dst >> 24) * ia / 255 + a;
    return (da << 24) | (r << 16) | (g << 8) | b;
}

// Composites the batch onto pixels in order; gives the bounds it touched
// where they are wanted.
template <bool trackBounds>
void compositePoints(uint32_t* pixels, int stride, SDL_Rect* touched)
{
    int left = targetWidth, top = targetHeight, right = -1, bottom = -1;
    for (const Point& p : std::span(points.data(), pointCount)) {
        const uint32_t a = p.argb >> 24;
        if (a == 0)
            continue;
        uint32_t& dst = pixels[p.y * stride + p.x];
        dst = a == 255 ? p.argb : blendPixel(p.argb, dst);
        if constexpr (trackBounds) {
            left = std::min(left, int{p.x});
            right = std::max(right, int{p.x});
            top = std::min(top, int{p.y});
            bottom = std::max(bottom, int{p.y});
        }
    }
    if constexpr (trackBounds)
        *touched = {left, top, right - left + 1, bottom - top + 1};
}

void flushPointsIntoSurface()
{
    SDL_RenderFlush(renderer);
    compositePoints<false>(static_cast<uint32_t*>(ownedSurface->pixels), ownedSurface->pitch / 4, nullptr);
}

// The hardware path composites the batch on the CPU as well, into a clear
// premultiplied layer (the same arithmetic gives premultiplied results), and
// lays that over the target in one copy: a software GL would take far longer
// over 150,000 tiny quads.
void flushPointsThroughLayer()
{
    SDL_Rect touched;
    compositePoints<true>(layerPixels.data(), targetWidth, &touched);
    if (touched.w <= 0)
        return;
    uint32_t* first = &layerPixels[static_cast<size_t>(touched.y) * targetWidth + touched.x];
    SDL_UpdateTexture(pointLayer, &touched, first, targetWidth * 4);
    SDL_RenderCopy(renderer, pointLayer, &touched, &touched);
    for (int row = 0; row < touched.h; ++row)
        std::fill_n(first + static_cast<ptrdiff_t>(row) * targetWidth, touched.w, 0u);
}

bool makePointLayer(int width, int height)
{
    pointLayer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    const SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (!pointLayer || SDL_SetTextureBlendMode(pointLayer, premultiplied) != 0)
        return false;
    SDL_SetTextureScaleMode(pointLayer, SDL_ScaleModeNearest);
    layerPixels.assign(static_cast<size_t>(width) * height, 0);
    return true;
}

int64_t nowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void paceFrame()
{
    if (frameHertz <= 0)
        return;
    const int64_t now = nowNanoseconds();
    lastDeadline = platform_internal::nextFrameDeadline(lastDeadline, now, 1'000'000'000LL / frameHertz);
    if (lastDeadline > now) {
        const auto wait = std::chrono::nanoseconds(lastDeadline - now);
        std::this_thread::sleep_until(Clock::now() + std::chrono::duration_cast<Clock::duration>(wait));
    }
}

void showFrame()
{
    if (!window)
        return;
    if (ownedSurface) {
        SDL_RenderFlush(renderer);
        if (SDL_Surface* front = SDL_GetWindowSurface(window)) {
            SDL_BlitSurface(ownedSurface, nullptr, front, nullptr);
            SDL_UpdateWindowSurface(window);
        }
    } else {
        SDL_RenderPresent(renderer);
    }
}

// Pixel range [first, last) covered by the span v .. v + extent.
void coveredSpan(float v, float extent, int limit, int& first, int& last)
{
    const float end = v + extent;
    if (std::isnan(end)) {
        first = last = 0;
        return;
    }
    first = std::max(platform_internal::pixelEdge(std::min(v, end)), 0);
    last = std::min(platform_internal::pixelEdge(std::max(v, end)), limit);
}

}  // namespace

// ---------------------------------------------------------------- seams

namespace platform_internal {

SDL_Renderer* currentRenderer()
{
    return renderer;
}

const DrawState& drawState()
{
    return state;
}

TextureCache::~TextureCache()
{
    if (texture_ && generation_ == rendererGeneration)
        SDL_DestroyTexture(texture_);
}

SDL_Texture* TextureCache::get(const uint32_t* pixels, int width, int height, bool filtered)
{
    if (!renderer || width <= 0 || height <= 0)
        return nullptr;
    if (!texture_ || generation_ != rendererGeneration) {
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        generation_ = rendererGeneration;
        dirty_ = true;
        if (!texture_)
            return nullptr;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    if (dirty_) {
        SDL_UpdateTexture(texture_, nullptr, pixels, width * 4);
        dirty_ = false;
    }
    return texture_;
}

void flushPoints()
{
    if (pointCount == 0)
        return;
    if (renderer) {
        if (ownedSurface)
            flushPointsIntoSurface();
        else
            flushPointsThroughLayer();
    }
    pointCount = 0;
}

bool recordingDrawCalls()
{
    return recording;
}

void recordDrawCall(testbackend::DrawCall::Kind kind, float x, float y, float w, float h, std::string text,
                    TImagePtr image)
{
    drawCalls.push_back({kind, x, y, w, h, state.r, state.g, state.b, state.alpha, std::move(text), std::move(image)});
}

void resetGraphicsForTest()
{
    destroyTarget();
    state = initialState;
    clearR = clearG = clearB = 0;
    frameHertz = 0;
    presentedFrames = 0;
    recording = false;
    drawCalls.clear();
    resetFontForTest();
}

void shutdownGraphics()
{
    destroyTarget();
    if (videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted = false;
}

}  // namespace platform_internal

// ---------------------------------------------------------------- window

int OpenGraphicsWindow(int width, int height, int depth, int hertz, int flags)
{
    platform_internal::recordSetUpCall(testbackend::SetUpCall::OpenWindow, ApplicationTitle,
                                       {width, height, depth, hertz, flags});
    destroyTarget();
    frameHertz = hertz;
    lastDeadline = nowNanoseconds();
    setTargetSize(width, height);

    if (platform_internal::testMode()) {
        if (!makeOwnedTarget(width, height)) {
            std::fprintf(stderr, "Cannot make the off-screen target: %s\n", SDL_GetError());
            std::exit(1);
        }
        return 1;
    }

    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            failWindow(sdlError("no display"));
        videoStarted = true;
        if (invisibleVideoDriver())
            failWindow("no display (is DISPLAY set?)");
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const Uint32 windowFlags = SDL_WINDOW_SHOWN | (depth != 0 ? SDL_WINDOW_FULLSCREEN : 0);
    window = SDL_CreateWindow(ApplicationTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              windowFlags);
    if (!window)
        failWindow(sdlError("no window"));

    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    if (renderer && (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) ||
                     !makePointLayer(width, height))) {
        // SDL's software renderer (SDL_RENDER_DRIVER may ask for it) draws
        // into a surface of our own instead, which takes points faster.
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        pointLayer = nullptr;
    }
    if (!renderer && !makeOwnedTarget(width, height))
        failWindow(sdlError("no renderer"));
    return 1;
}

void PresentFrame(int sync)
{
    platform_internal::flushPoints();
    if (platform_internal::testMode()) {
        ++presentedFrames;
    } else {
        if (sync != 0)
            paceFrame();
        showFrame();
    }
    platform_internal::pumpEvents();
}

void ClearBackBuffer()
{
    // Points not yet drawn would be covered anyway.
    pointCount = 0;
    if (!renderer)
        return;
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(clearR), static_cast<Uint8>(clearG),
                           static_cast<Uint8>(clearB), 255);
    SDL_RenderClear(renderer);
}

void SetClearColor(int r, int g, int b)
{
    clearR = std::clamp(r, 0, 255);
    clearG = std::clamp(g, 0, 255);
    clearB = std::clamp(b, 0, 255);
    platform_internal::recordSetUpCall(testbackend::SetUpCall::ClearColor, {}, {r, g, b});
}

// ---------------------------------------------------------------- drawing

void SetDrawColor(int r, int g, int b)
{
    state.r = std::clamp(r, 0, 255);
    state.g = std::clamp(g, 0, 255);
    state.b = std::clamp(b, 0, 255);
    // Called for every point: the alpha in place stays.
    state.pointArgb = (state.pointArgb & 0xFF000000u) | packedRgb();
}

void SetDrawAlpha(float alpha)
{
    state.alpha = alpha;
    state.alpha8 = clampAlpha(alpha);
    refreshPointArgb();
}

void SetBlendMode(int mode)
{
    // Points carry their own alpha, so a change of mode needs no flush.
    state.blending = mode == 3;
    refreshPointArgb();
    platform_internal::recordSetUpCall(testbackend::SetUpCall::BlendMode, {}, {mode});
}

namespace {

// Out of line, so the hot path keeps a small frame.
[[gnu::noinline, gnu::cold]] void recordPlot(float x, float y)
{
    platform_internal::recordDrawCall(testbackend::DrawCall::Plot, x, y, 1, 1);
}

[[gnu::noinline]] void growPoints()
{
    points.resize(std::max<size_t>(points.size() * 2, 1 << 16));
}

}  // namespace

void PlotPixel(float x, float y)
{
    if (recording) [[unlikely]]
        recordPlot(x, y);
    // Cull first: every pixel index below is then in range.
    if (!(x > -0.5f && x <= plotRight && y > -0.5f && y <= plotBottom))
        return;
    if (pointCount == points.size()) [[unlikely]]
        growPoints();
    points[pointCount++] = {static_cast<uint16_t>(platform_internal::pixelEdgeInRange(x)),
                            static_cast<uint16_t>(platform_internal::pixelEdgeInRange(y)), state.pointArgb};
}

void FillRect(float x, float y, float width, float height)
{
    if (recording)
        platform_internal::recordDrawCall(testbackend::DrawCall::Rect, x, y, width, height);
    if (!renderer)
        return;
    int x0, x1, y0, y1;
    coveredSpan(x, width, targetWidth, x0, x1);
    coveredSpan(y, height, targetHeight, y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return;
    platform_internal::flushPoints();
    SDL_SetRenderDrawBlendMode(renderer, state.blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(state.r), static_cast<Uint8>(state.g),
                           static_cast<Uint8>(state.b), effectiveAlpha());
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRect(renderer, &rect);
}

void DrawImageAt(const TImagePtr& image, float x, float y, int /*frame*/)
{
    if (!image || !image->impl)
        return;
    if (recording)
        platform_internal::recordDrawCall(testbackend::DrawCall::Image, x, y, static_cast<float>(image->width),
                                          static_cast<float>(image->height), {}, image);
    TImage::Impl& impl = *image->impl;
    SDL_Texture* texture = impl.texture.get(impl.pixels.data(), image->width, image->height, impl.filtered);
    if (!texture)
        return;
    platform_internal::flushPoints();
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(state.r), static_cast<Uint8>(state.g),
                           static_cast<Uint8>(state.b));
    SDL_SetTextureAlphaMod(texture, effectiveAlpha());
    if (ownedSurface) {
        // SDL's software copy truncates float positions; snap as the other
        // primitives do.
        const SDL_Rect dst{platform_internal::pixelEdge(x),
                           platform_internal::pixelEdge(y), image->width, image->height};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
    } else {
        // Filtered pictures glide between pixels on the hardware path.
        const SDL_FRect dst{x, y, static_cast<float>(image->width), static_cast<float>(image->height)};
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }
}

// ---------------------------------------------------------------- test backend

namespace testbackend {

uint32_t ReadPixel(int x, int y)
{
    if (!renderer || !ownedSurface || x < 0 || y < 0 || x >= ownedSurface->w || y >= ownedSurface->h)
        return 0;
    platform_internal::flushPoints();
    SDL_RenderFlush(renderer);
    const auto* row = static_cast<const uint8_t*>(ownedSurface->pixels) + static_cast<ptrdiff_t>(y) * ownedSurface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

int PresentedFrames()
{
    return presentedFrames;
}

void RecordDrawCalls(bool on)
{
    recording = on;
}

const std::vector<DrawCall>& DrawCalls()
{
    return drawCalls;
}

void ClearDrawCalls()
{
    drawCalls.clear();
}

}  // namespace testbackend
