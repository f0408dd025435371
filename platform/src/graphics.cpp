// The drawing target and the 2D primitives.
//
// Every frame is drawn by our own loops into a back buffer of 0xAARRGGBB
// pixels, the same on both backends; the backend shows it each frame.

#include "graphics_internal.h"
#include "internal.h"
#include "platform.h"

#include <algorithm>
#include <cmath>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform_detail {
Pen pen;
}  // namespace platform_detail

namespace {

using platform_detail::pen;
using platform_detail::QueuedPoint;

int targetWidth = 0;
int targetHeight = 0;
std::vector<uint32_t> ownPixels;
// Where frames are drawn: ownPixels, or pixels the backend lent (drawInto).
uint32_t* backBuffer = nullptr;
size_t backBufferArea = 0;

// Points wait here until something else draws or the queue is full; made
// with the target, so plotting never allocates.
constexpr size_t queueCapacity = 16384;
std::vector<QueuedPoint> pointQueue;
// Rows of a picture being sampled between texels; made with the target.
std::vector<uint32_t> columnMix;
std::vector<uint32_t> sampledRow;

float drawAlpha = 1.0f;  // as set; clamped when drawing
uint8_t drawAlpha8 = 255;
bool blending = false;
uint32_t clearArgb = 0xFF000000u;

uint8_t clampAlpha(float alpha)
{
    if (!(alpha > 0.0f)) {
        return 0;
    }
    if (alpha >= 1.0f) {
        return 255;
    }
    return static_cast<uint8_t>(alpha * 255.0f + 0.5f);
}

uint32_t effectiveAlpha()
{
    return blending ? drawAlpha8 : 255;
}

void refreshPenAlpha()
{
    pen.argb = (effectiveAlpha() << 24) | (pen.argb & 0xFFFFFFu);
}

// ---------------------------------------------------------------- pixel arithmetic

// Two channels at a time, 16 bits apart: 0x00XX00YY. No lane overflows: a
// product of two channels plus the rounding stays below 65536.
constexpr uint32_t lanes = 0x00FF00FFu;

// Each lane v / 255 rounded to nearest, exact for every product of two channels.
inline uint32_t div255(uint32_t v)
{
    v += 0x00800080u;
    return ((v + ((v >> 8) & lanes)) >> 8) & lanes;
}

// src's colour over dst at alpha a (0..255), each channel rounded to nearest;
// the back buffer stays opaque, as its alpha counts src as 255.
inline uint32_t blendOver(uint32_t src, uint32_t a, uint32_t dst)
{
    const uint32_t ia = 255 - a;
    const uint32_t rb = div255((src & lanes) * a + (dst & lanes) * ia);
    const uint32_t ag = div255((0x00FF0000u | ((src >> 8) & 0xFF)) * a + ((dst >> 8) & lanes) * ia);
    return (ag << 8) | rb;
}

// Channel by channel from p towards q by weight/256, rounded.
inline uint32_t lerpTexel(uint32_t p, uint32_t q, uint32_t weight)
{
    const uint32_t keep = 256 - weight;
    const uint32_t rb = (((p & lanes) * keep + (q & lanes) * weight + 0x00800080u) >> 8) & lanes;
    const uint32_t ag = ((((p >> 8) & lanes) * keep + ((q >> 8) & lanes) * weight + 0x00800080u) >> 8) & lanes;
    return (ag << 8) | rb;
}

// Texels tinted by the draw colour and faded by alpha, over dst.
void blendRowPortable(uint32_t* dst, const uint32_t* src, int count, uint32_t alpha)
{
    const auto tr = static_cast<uint32_t>(pen.red()), tg = static_cast<uint32_t>(pen.green()),
               tb = static_cast<uint32_t>(pen.blue());
    if ((tr & tg & tb) == 255 && alpha == 255) {
        for (int i = 0; i < count; ++i) {
            dst[i] = blendOver(src[i], src[i] >> 24, dst[i]);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t t = src[i];
        // Red and blue in lanes, green and alpha in lanes: tinted and faded.
        const uint32_t rb = div255((((t >> 16) & 0xFF) * tr) << 16 | ((t & 0xFF) * tb));
        const uint32_t ag = div255(((t >> 24) * alpha) << 16 | (((t >> 8) & 0xFF) * tg));
        dst[i] = blendOver((rb & 0x00FF00FFu) | (ag & 0xFFu) << 8, ag >> 16, dst[i]);
    }
}

// Each of count texels from upper towards lower by weight/256.
void mixRowsPortable(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int count, uint32_t weight)
{
    for (int i = 0; i < count; ++i) {
        out[i] = lerpTexel(upper[i], lower[i], weight);
    }
}

// Each of count texels towards the next one by weight/256.
void mixColumnsPortable(uint32_t* out, const uint32_t* in, int count, uint32_t weight)
{
    mixRowsPortable(out, in, in + 1, count, weight);
}

#if defined(__SSE2__)

// Four channels a pixel in 16-bit lanes, as the scalar loops hold two.

// Each lane v / 255 rounded to nearest, as div255.
inline __m128i div255Lanes(__m128i v)
{
    v = _mm_add_epi16(v, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// src * a + dst * (255 - a) rounded / 255 with a src's alpha, as blendOver;
// the source's alpha lanes count as 255.
inline __m128i blendUnpacked(__m128i s, __m128i d)
{
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return div255Lanes(_mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, alphaLanes), a),
                                     _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}

// p * (256 - weight) + q * weight rounded / 256, as lerpTexel; no lane
// overflows, the sum stays below 255 * 256 + 128.
inline __m128i lerpUnpacked(__m128i p, __m128i q, __m128i keep, __m128i weight)
{
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(p, keep), _mm_mullo_epi16(q, weight));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_set1_epi16(128)), 8);
}

inline __m128i load4(const uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store4(uint32_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

void mixRows(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int count, uint32_t weight)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - weight));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = load4(upper + i), q = load4(lower + i);
        const __m128i lo = lerpUnpacked(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero), keep, w);
        const __m128i hi = lerpUnpacked(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero), keep, w);
        store4(out + i, _mm_packus_epi16(lo, hi));
    }
    mixRowsPortable(out + i, upper + i, lower + i, count - i, weight);
}

void mixColumns(uint32_t* out, const uint32_t* in, int count, uint32_t weight)
{
    mixRows(out, in, in + 1, count, weight);
}

// Four texels at a time; runs of four wholly clear ones leave dst as it is,
// and untinted opaque ones cover it.
void blendRow(uint32_t* dst, const uint32_t* src, int count, uint32_t alpha)
{
    const auto tr = static_cast<uint32_t>(pen.red()), tg = static_cast<uint32_t>(pen.green()),
               tb = static_cast<uint32_t>(pen.blue());
    const bool plain = (tr & tg & tb) == 255 && alpha == 255;
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto lane = [](uint32_t v) { return static_cast<short>(v); };
    const __m128i tint =
        _mm_set_epi16(lane(alpha), lane(tr), lane(tg), lane(tb), lane(alpha), lane(tr), lane(tg), lane(tb));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = load4(src + i);
        const __m128i a = _mm_and_si128(s, alphaBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) {
            continue;
        }
        if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBytes)) == 0xFFFF) {
            store4(dst + i, s);
            continue;
        }
        __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
        if (!plain) {
            lo = div255Lanes(_mm_mullo_epi16(lo, tint));
            hi = div255Lanes(_mm_mullo_epi16(hi, tint));
        }
        const __m128i d = load4(dst + i);
        store4(dst + i, _mm_packus_epi16(blendUnpacked(lo, _mm_unpacklo_epi8(d, zero)),
                                         blendUnpacked(hi, _mm_unpackhi_epi8(d, zero))));
    }
    blendRowPortable(dst + i, src + i, count - i, alpha);
}

#else

void mixRows(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int count, uint32_t weight)
{
    mixRowsPortable(out, upper, lower, count, weight);
}

void mixColumns(uint32_t* out, const uint32_t* in, int count, uint32_t weight)
{
    mixColumnsPortable(out, in, count, weight);
}

void blendRow(uint32_t* dst, const uint32_t* src, int count, uint32_t alpha)
{
    blendRowPortable(dst, src, count, alpha);
}

#endif

void fillRow(uint32_t* dst, int count, uint32_t argb)
{
    const uint32_t a = argb >> 24;
    if (a == 255) {
        std::fill_n(dst, count, argb);
        return;
    }
    for (int i = 0; i < count; ++i) {
        dst[i] = blendOver(argb, a, dst[i]);
    }
}

// ---------------------------------------------------------------- points

void flushPoints()
{
    const size_t count = static_cast<size_t>(pen.next - pointQueue.data());
    if (count != 0) {
        platform_internal::blendPoints(pointQueue.data(), count, backBuffer);
    }
    pen.next = pointQueue.data();
}

void dropPoints()
{
    pen.next = pointQueue.data();
}

void refreshPointBounds()
{
    pen.bounds[0] = pen.recording ? 0 : static_cast<uint32_t>(targetWidth);
    pen.bounds[1] = pen.recording ? 0 : static_cast<uint32_t>(targetHeight);
}

// ---------------------------------------------------------------- target

void setTarget(int width, int height)
{
    const bool any = width > 0 && height > 0;
    targetWidth = any ? width : 0;
    targetHeight = any ? height : 0;
    const size_t area = static_cast<size_t>(targetWidth) * targetHeight;
    ownPixels.assign(area, clearArgb);
    backBuffer = ownPixels.data();
    backBufferArea = area;
    pointQueue.assign(any ? queueCapacity : 0, QueuedPoint{});
    columnMix.assign(any ? static_cast<size_t>(targetWidth) + 2 : 0, 0);
    sampledRow.assign(any ? static_cast<size_t>(targetWidth) + 1 : 0, 0);
    pen.next = pointQueue.data();
    pen.end = pointQueue.data() + pointQueue.size();
    refreshPointBounds();
}

void destroyTarget()
{
    platform_internal::closeWindow();
    setTarget(0, 0);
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

// Where a picture drawn at v samples along one axis: pixel p lies between
// texels p - shift and p - shift + 1, weight/256 of the way.
struct Sampling {
    int shift;
    uint32_t weight;
};

Sampling bilinearSampling(float v)
{
    // Pixel p's centre is at texel position p - v, counted from texel 0's centre.
    const float above = std::ceil(v);
    const auto weight = static_cast<uint32_t>((above - v) * 256.0f + 0.5f);
    const int shift = static_cast<int>(above);
    return weight >= 256 ? Sampling{shift - 1, 0} : Sampling{shift, weight};
}

}  // namespace

// ---------------------------------------------------------------- seams

namespace platform_detail {

void flushFullQueue()
{
    flushPoints();
}

void setRecording(bool on)
{
    pen.recording = on;
    refreshPointBounds();
}

[[gnu::cold]] void recordPlot(float x, float y)
{
    platform_internal::noteDrawCall(platform_internal::DrawKind::Plot, x, y, 1, 1, drawAlpha, {}, nullptr);
    const uint32_t target[2] = {static_cast<uint32_t>(targetWidth), static_cast<uint32_t>(targetHeight)};
    uint32_t index;
    if (pointIndex(x, y, target, index)) {
        queuePoint(index);
    }
}

}  // namespace platform_detail

namespace platform_internal {

void blendPointsPortable(const QueuedPoint* points, size_t count, uint32_t* pixels)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t& dst = pixels[points[i].index];
        dst = blendOver(points[i].argb, points[i].argb >> 24, dst);
    }
}

#if defined(__SSE2__)

namespace {

// One or two pixels at once, as blendOver.
inline __m128i blendLanes(__m128i src, __m128i dst)
{
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(blendUnpacked(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero)), zero);
}

inline void blendOne(const QueuedPoint& p, uint32_t* pixels)
{
    uint32_t& dst = pixels[p.index];
    dst = static_cast<uint32_t>(_mm_cvtsi128_si32(
        blendLanes(_mm_cvtsi32_si128(static_cast<int>(p.argb)), _mm_cvtsi32_si128(static_cast<int>(dst)))));
}

}  // namespace

// Two points a lane pair; two on the same pixel go one after the other.
void blendPoints(const QueuedPoint* points, size_t count, uint32_t* pixels)
{
    size_t i = 0;
    for (; i + 1 < count; i += 2) {
        const QueuedPoint& p = points[i];
        const QueuedPoint& q = points[i + 1];
        if (p.index == q.index) [[unlikely]] {
            blendOne(p, pixels);
            blendOne(q, pixels);
            continue;
        }
        const __m128i src = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p.argb)),
                                               _mm_cvtsi32_si128(static_cast<int>(q.argb)));
        const __m128i dst = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(pixels[p.index])),
                                               _mm_cvtsi32_si128(static_cast<int>(pixels[q.index])));
        const __m128i out = blendLanes(src, dst);
        pixels[p.index] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
        pixels[q.index] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
    }
    if (i < count) {
        blendOne(points[i], pixels);
    }
}

#else

void blendPoints(const QueuedPoint* points, size_t count, uint32_t* pixels)
{
    blendPointsPortable(points, count, pixels);
}

#endif

const QueuedPoint* queuedPoints(size_t& count)
{
    count = static_cast<size_t>(pen.next - pointQueue.data());
    return pointQueue.data();
}

namespace {

// The row loops a picture is drawn with: the machine's, or the portable ones
// they must match.
struct RowLoops {
    void (*mixRows)(uint32_t*, const uint32_t*, const uint32_t*, int, uint32_t);
    void (*mixColumns)(uint32_t*, const uint32_t*, int, uint32_t);
    void (*blendRow)(uint32_t*, const uint32_t*, int, uint32_t);
};

constexpr RowLoops machineLoops{mixRows, mixColumns, blendRow};
constexpr RowLoops portableLoops{mixRowsPortable, mixColumnsPortable, blendRowPortable};

template <const RowLoops& loops>
void drawTexelsWith(const Texels& texels, float x, float y, bool filtered)
{
    // Far outside, or not a number: nothing of it can show.
    if (texels.width <= 0 || texels.height <= 0 || !(std::fabs(x) < 1e6f && std::fabs(y) < 1e6f)) {
        return;
    }
    const uint32_t alpha = effectiveAlpha();
    if (alpha == 0 || backBufferArea == 0) {
        return;
    }
    flushPoints();

    int x0, x1, y0, y1;
    Sampling across{}, down{};
    if (filtered) {
        coveredSpan(x, static_cast<float>(texels.width), targetWidth, x0, x1);
        coveredSpan(y, static_cast<float>(texels.height), targetHeight, y0, y1);
        across = bilinearSampling(x);
        down = bilinearSampling(y);
    } else {
        // Nearest texel: the picture snaps to the pixel its corner covers.
        across.shift = pixelEdgeInRange(x);
        down.shift = pixelEdgeInRange(y);
        x0 = std::max(across.shift, 0);
        x1 = std::min(across.shift + texels.width, targetWidth);
        y0 = std::max(down.shift, 0);
        y1 = std::min(down.shift + texels.height, targetHeight);
    }
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const int count = x1 - x0;
    const int first = x0 - across.shift;  // texel column of pixel x0
    const bool direct = across.weight == 0 && down.weight == 0 && first >= 0 && first + count <= texels.width;
    const int lastRow = texels.height - 1, lastColumn = texels.width - 1;
    // Of the count + 1 columns a row's pixels reach, [inside, outside) lie
    // in the picture; those before and after are held at its edge.
    const int inside = std::clamp(-first, 0, count + 1);
    const int outside = std::clamp(lastColumn + 1 - first, inside, count + 1);
    for (int py = y0; py < y1; ++py) {
        uint32_t* dst = &backBuffer[static_cast<size_t>(py) * targetWidth + x0];
        const int row = py - down.shift;
        const uint32_t* upper = texels.pixels + static_cast<ptrdiff_t>(std::clamp(row, 0, lastRow)) * texels.stride;
        if (direct) {
            loops.blendRow(dst, upper + first, count, alpha);
            continue;
        }
        // Between rows first, then between columns.
        const uint32_t* lower = texels.pixels + static_cast<ptrdiff_t>(std::clamp(row + 1, 0, lastRow)) * texels.stride;
        if (inside < outside) {
            loops.mixRows(&columnMix[inside], upper + first + inside, lower + first + inside, outside - inside,
                          down.weight);
        }
        if (inside > 0) {
            std::fill_n(columnMix.begin(), inside, lerpTexel(upper[0], lower[0], down.weight));
        }
        if (outside <= count) {
            std::fill(columnMix.begin() + outside, columnMix.begin() + count + 1,
                      lerpTexel(upper[lastColumn], lower[lastColumn], down.weight));
        }
        loops.mixColumns(sampledRow.data(), columnMix.data(), count, across.weight);
        loops.blendRow(dst, sampledRow.data(), count, alpha);
    }
}

}  // namespace

void drawTexels(const Texels& texels, float x, float y, bool filtered)
{
    drawTexelsWith<machineLoops>(texels, x, y, filtered);
}

void drawTexelsPortable(const Texels& texels, float x, float y, bool filtered)
{
    drawTexelsWith<portableLoops>(texels, x, y, filtered);
}

void resetGraphics()
{
    pen = {};
    destroyTarget();  // and points the pen at the emptied queue
    drawAlpha = 1.0f;
    drawAlpha8 = 255;
    blending = false;
    clearArgb = 0xFF000000u;
    resetFont();
}

uint32_t pixelAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= targetWidth || y >= targetHeight) {
        return 0;
    }
    flushPoints();
    return backBuffer[static_cast<size_t>(y) * targetWidth + x];
}

const uint32_t* frontPixels(int& width, int& height)
{
    width = targetWidth;
    height = targetHeight;
    return ::backBuffer;
}

void drawInto(uint32_t* pixels)
{
    uint32_t* to = pixels ? pixels : ownPixels.data();
    if (to != backBuffer) {
        std::copy_n(backBuffer, backBufferArea, to);
        backBuffer = to;
    }
}

float drawAlphaAsSet()
{
    return drawAlpha;
}

void shutdownGraphics()
{
    destroyTarget();
}

}  // namespace platform_internal

// ---------------------------------------------------------------- window

int OpenGraphicsWindow(int width, int height, int depth, int hertz, int flags)
{
    platform_internal::noteSetUpCall(platform_internal::SetUpKind::OpenWindow, ApplicationTitle,
                                     {width, height, depth, hertz, flags});
    destroyTarget();
    setTarget(width, height);
    platform_internal::openWindow(width, height, depth, hertz);
    return 1;
}

void PresentFrame(int sync)
{
    flushPoints();
    platform_internal::showBackBuffer(sync);
    platform_internal::pumpEvents();
}

void ClearBackBuffer()
{
    // Points not yet drawn would be covered anyway.
    dropPoints();
    std::fill_n(backBuffer, backBufferArea, clearArgb);
}

void SetClearColor(int r, int g, int b)
{
    clearArgb =
        0xFF000000u | static_cast<uint32_t>(platform_detail::clampChannel(r) << 16 |
                                            platform_detail::clampChannel(g) << 8 | platform_detail::clampChannel(b));
    platform_internal::noteSetUpCall(platform_internal::SetUpKind::ClearColor, {}, {r, g, b});
}

// ---------------------------------------------------------------- drawing

void SetDrawAlpha(float alpha)
{
    drawAlpha = alpha;
    drawAlpha8 = clampAlpha(alpha);
    refreshPenAlpha();
}

void SetBlendMode(int mode)
{
    // Points carry their own alpha, so a change of mode needs no flush.
    blending = mode == 3;
    refreshPenAlpha();
    platform_internal::noteSetUpCall(platform_internal::SetUpKind::BlendMode, {}, {mode});
}

void FillRect(float x, float y, float width, float height)
{
    if (pen.recording) {
        platform_internal::noteDrawCall(platform_internal::DrawKind::Rect, x, y, width, height, drawAlpha, {}, nullptr);
    }
    int x0, x1, y0, y1;
    coveredSpan(x, width, targetWidth, x0, x1);
    coveredSpan(y, height, targetHeight, y0, y1);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    flushPoints();
    const uint32_t argb = (effectiveAlpha() << 24) | (pen.argb & 0xFFFFFFu);
    for (int row = y0; row < y1; ++row) {
        fillRow(&backBuffer[static_cast<size_t>(row) * targetWidth + x0], x1 - x0, argb);
    }
}

void DrawImageAt(const TImagePtr& image, float x, float y, int /*frame*/)
{
    if (!image || !image->impl) {
        return;
    }
    if (pen.recording) {
        platform_internal::noteDrawCall(platform_internal::DrawKind::Image, x, y, static_cast<float>(image->width),
                                        static_cast<float>(image->height), drawAlpha, {}, image);
    }
    const TImage::Impl& impl = *image->impl;
    platform_internal::drawTexels({impl.pixels.data(), image->width, image->width, image->height}, x, y, impl.filtered);
}
