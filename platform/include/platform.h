// The one header the game includes: window, drawing, pictures, font, sound
// channels, keyboard, clock, random numbers, files, lists and the debug log.
// Nothing of SDL leaks through it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ---------------------------------------------------------------- start-up

// Makes the program's own folder the working directory and keeps the
// arguments. Call first thing in main.
void StartPlatform(int argc, char** argv);
// Closes the window and stops the sound; safe to call more than once.
void StopPlatform();

const std::vector<std::string>& ProgramArguments();
// Caption of the window and of message boxes.
extern std::string ApplicationTitle;

// ---------------------------------------------------------------- window

// Opens the captioned 300 x 500 style window; depth 0 means windowed.
// Without a display it prints why on stderr and ends the process with 1.
int OpenGraphicsWindow(int width, int height, int depth, int hertz, int flags);
// Shows the back buffer, paced to the window's rate, and pumps events.
void PresentFrame(int sync = -1);
void ClearBackBuffer();
void SetClearColor(int r, int g, int b);

// ---------------------------------------------------------------- drawing

inline void SetDrawColor(int r, int g, int b);
void SetDrawAlpha(float alpha);  // clamped to 0..1 when drawing
void SetBlendMode(int mode);     // 3 is alpha blending
inline void PlotPixel(float x, float y);
void FillRect(float x, float y, float width, float height);

// The point path, inline in the caller: a full screen of particles is
// 150,000 colour changes and points a frame. Not for the game's own use.
namespace platform_detail {

struct QueuedPoint {
    uint32_t index;  // into the back buffer
    uint32_t argb;   // alpha clamped and folded in
};

struct Pen {
    uint32_t argb = 0xFFFFFFFFu;  // what a point plots with now
    // Columns and rows of the points that take the short path: none without
    // a target or while draw calls are recorded, so that path never asks.
    uint32_t bounds[2] = {0, 0};
    // The queue is [first, next), never full between calls; blended into the
    // back buffer when it fills and before anything else draws.
    QueuedPoint* next = nullptr;
    QueuedPoint* end = nullptr;
    bool recording = false;  // draw calls noted for the headless backend

    int red() const { return static_cast<int>(argb >> 16 & 0xFF); }
    int green() const { return static_cast<int>(argb >> 8 & 0xFF); }
    int blue() const { return static_cast<int>(argb & 0xFF); }
};
extern Pen pen;

void flushFullQueue();
void setRecording(bool on);
// Notes the point, then plots it if it lies on the target.
void recordPlot(float x, float y);

constexpr int clampChannel(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// i, or i + 1 when the centre of pixel i lies before v: right for an i that
// is ceil(v - 0.5) or one short of it, as a truncated v - 0.5f is, also where
// the subtraction rounds (just right of -0.5 it gives -1).
inline int centreOnOrAfter(int i, float v)
{
    return i + (static_cast<float>(i) + 0.5f < v);
}

// The first pixel whose centre lies on or after v, for a v within +-1e6,
// as a hardware rasteriser rounds, so every primitive covers the same pixels.
inline int pixelEdgeInRange(float v)
{
    return centreOnOrAfter(static_cast<int>(v - 0.5f), v);
}

// Where a point at (x, y) goes in the back buffer, when it lies on
// [0, bounds[0]) x [0, bounds[1]).
inline bool pointIndex(float x, float y, const uint32_t bounds[2], uint32_t& index)
{
#if defined(__SSE2__)
    // Both axes at once; what does not fit or is not a number converts to
    // INT_MIN, so it fails the bounds test.
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 v = _mm_unpacklo_ps(_mm_set_ss(x), _mm_set_ss(y));
    __m128i i = _mm_cvttps_epi32(_mm_sub_ps(v, half));
    i = _mm_sub_epi32(i, _mm_castps_si128(_mm_cmplt_ps(_mm_add_ps(_mm_cvtepi32_ps(i), half), v)));
    // Below the bound and not negative.
    const __m128i limits = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bounds));
    const int inside = _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(i, _mm_cmpgt_epi32(limits, i))));
    if ((inside & 3) != 3) {
        return false;
    }
    const auto column = static_cast<uint32_t>(_mm_cvtsi128_si32(i));
    const auto row = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(i, 4)));
#else
    if (!(x > -1e6f && x < 1e6f && y > -1e6f && y < 1e6f)) {
        return false;
    }
    const auto column = static_cast<uint32_t>(pixelEdgeInRange(x));
    const auto row = static_cast<uint32_t>(pixelEdgeInRange(y));
    if (column >= bounds[0] || row >= bounds[1]) {
        return false;
    }
#endif
    index = row * bounds[0] + column;
    return true;
}

inline void queuePoint(uint32_t index)
{
    *pen.next = {index, pen.argb};
    if (++pen.next == pen.end) [[unlikely]] {
        flushFullQueue();
    }
}

}  // namespace platform_detail

inline void SetDrawColor(int r, int g, int b)
{
    if (((r | g | b) & ~0xFF) != 0) [[unlikely]] {
        r = platform_detail::clampChannel(r);
        g = platform_detail::clampChannel(g);
        b = platform_detail::clampChannel(b);
    }
    platform_detail::Pen& pen = platform_detail::pen;
    pen.argb = (pen.argb & 0xFF000000u) | static_cast<uint32_t>(r << 16 | g << 8 | b);
}

inline void PlotPixel(float x, float y)
{
    platform_detail::Pen& pen = platform_detail::pen;
    uint32_t index;
    if (!platform_detail::pointIndex(x, y, pen.bounds, index)) [[unlikely]] {
        if (pen.recording) {
            platform_detail::recordPlot(x, y);
        }
        return;
    }
    platform_detail::queuePoint(index);
}

class TImage;
using TImagePtr = std::shared_ptr<TImage>;

// Picture flags; -1 sets them all.
enum : int {
    IMAGE_FILTERED = 1,  // smooth at fractional positions
    IMAGE_MASKED = 2,    // pure black is transparent in a picture without alpha
};

// A decoded picture. Default flags (-1): masked and filtered.
class TImage {
public:
    // None when the file is missing or not a PNG. Works before the window.
    static TImagePtr Load(const std::string& path, int flags = -1);

    int width = 0;
    int height = 0;

    struct Impl;
    std::shared_ptr<Impl> impl;
};

void DrawImageAt(const TImagePtr& image, float x, float y, int frame = 0);

class TPixmap;
using TPixmapPtr = std::shared_ptr<TPixmap>;

class TPixmap {
public:
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // row-major, 0xAARRGGBB

    uint32_t ReadPixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// None when the file is missing or not a PNG.
TPixmapPtr ReadPixmapFile(const std::string& path);

// ---------------------------------------------------------------- text

class TImageFont;
using TImageFontPtr = std::shared_ptr<TImageFont>;

class TImageFont {
public:
    // style 4: smoothed. None when the file is missing or unreadable.
    static TImageFontPtr Load(const std::string& path, int size, int style = 0);

    struct Impl;
    std::shared_ptr<Impl> impl;
};

// None selects the built-in 8 x 16 bitmap font.
void SetDrawFont(const TImageFontPtr& font);
// (x, y) is the top-left of the line; tinted by the draw colour and alpha.
void DrawString(const std::string& text, float x, float y);

// ---------------------------------------------------------------- sound

class TChannel;
using TChannelPtr = std::shared_ptr<TChannel>;
class TSound;
using TSoundPtr = std::shared_ptr<TSound>;

class TChannel {
public:
    void SetVolume(float volume);
    // 1 pauses at the current position, 0 resumes from it.
    void SetPaused(int paused);

    struct Impl;
    std::shared_ptr<Impl> impl;
};

class TSound {
public:
    // Starts from the beginning on the channel, stopping what played there.
    TChannelPtr Play(const TChannelPtr& channel = nullptr);
    // Places the sound on the channel paused at its start.
    TChannelPtr Cue(const TChannelPtr& channel = nullptr);

    struct Impl;
    std::shared_ptr<Impl> impl;
};

struct TAudioDriver {
    // WAV or Ogg Vorbis; flags 1 loops. None when missing or corrupt.
    static TSoundPtr LoadSound(const std::string& path, int flags = 0);
    // A new channel of its own, at full volume.
    static TChannelPtr AllocChannel();
};

// ---------------------------------------------------------------- keyboard

// Keys are Windows virtual-key codes.
enum : int {
    KEY_ENTER = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_LCONTROL = 162,
    KEY_RCONTROL = 163,
    KEY_EQUALS = 187,
    KEY_MINUS = 189,
};

int IsKeyHeld(int key);
// Up-to-down changes since the key was last asked; auto-repeat not counted.
int TakeKeyHits(int key);
void ClearKeyStates();
// 1 once after the user asked to close the window.
int CloseRequested();

// ---------------------------------------------------------------- clock, chance

int MillisecondClock();
void SeedRandom(int seed);
// Both bounds included, in either order.
int RandomInt(int a, int b);
// From the smaller bound up to, not including, the larger.
double RandomReal(double a, double b);

// ---------------------------------------------------------------- files

class TStream;
using TStreamPtr = std::shared_ptr<TStream>;

class TStream {
public:
    ~TStream();
    int ReadInt();                       // 32-bit little-endian
    void WriteInt(int value);            // 32-bit little-endian
    std::string ReadLine();              // ends at LF, a 0 byte or the end; drops every CR
    void WriteLine(const std::string&);  // writes CR LF after the text
    int Eof();
    int64_t Pos();  // bytes from the start of the file
    // 1 when everything written reached the file, which is on disk then.
    int Close();

    struct Impl;
    std::unique_ptr<Impl> impl;
};

struct TCStream {
    // For reading and writing without truncation; none when missing or not
    // a regular file. A write that would grow the file and cannot leaves it
    // as it was.
    static TStreamPtr OpenFile(const std::string& path, int readable = 1, int writeable = 1);
};

// Replaces any regular file at the path by an empty one; 1 on success.
int CreateEmptyFile(const std::string& path);
// 1 when the file was there and is gone.
int RemoveFile(const std::string& path);

// ---------------------------------------------------------------- lists

template <typename T>
class TList;

// A front-to-back pass; the element just returned may be removed meanwhile.
template <typename T>
class TListEnum {
public:
    using Iter = typename std::list<std::shared_ptr<T>>::iterator;
    TListEnum(Iter next, Iter end) : next_(next), end_(end) {}
    bool HasNext() const { return next_ != end_; }
    std::shared_ptr<T> NextObject() { return *next_++; }

private:
    Iter next_;
    Iter end_;
};

template <typename T>
class TList {
public:
    void Clear() { items_.clear(); }
    void AddLast(std::shared_ptr<T> item) { items_.push_back(std::move(item)); }
    // Removes the first link holding the object.
    void Remove(const std::shared_ptr<T>& item)
    {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (*it == item) {
                items_.erase(it);
                return;
            }
        }
    }
    int Count() const { return static_cast<int>(items_.size()); }
    TListEnum<T> ObjectEnumerator() { return TListEnum<T>(items_.begin(), items_.end()); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    std::list<std::shared_ptr<T>> items_;
};

// ---------------------------------------------------------------- system

struct TSystemDriver {
    // Modal box with an OK button, captioned by ApplicationTitle.
    static void Notify(const std::string& text, int serious = 0);
};

// Silent unless ZARNIVOX_DEBUG_LOG is set ("stderr" or a file path).
void WriteDebugLog(const std::string& text);
