// The real window: SDL's window surface shown once a frame, paced to the
// frame rate. Frames are drawn straight into the surface when it is laid out
// as our back buffer, else copied there. No renderer, so no GL context and no
// GL driver in the process.
#include "graphics_internal.h"
#include "internal.h"
#include "platform.h"
#include "sdl_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#if defined(__linux__)
#include <time.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

SDL_Window* window = nullptr;
bool videoStarted = false;
int frameHertz = 0;
int64_t lastDeadline = 0;  // nanoseconds of Clock
// The window surface frames are drawn into, if any. SDL frees it only when
// asked for the surface after a change of size, which the watch notes first.
SDL_Surface* drawnSurface = nullptr;
bool surfaceStale = false;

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
    if (!driver || (asked && *asked)) {
        return false;
    }
    return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

int64_t nowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void sleepUntil(int64_t deadline)
{
#if defined(__linux__)
    // steady_clock is CLOCK_MONOTONIC here; an absolute wake-up does not drift
    // by the time spent getting to sleep.
    const timespec at{static_cast<time_t>(deadline / 1'000'000'000), static_cast<long>(deadline % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {}
#else
    std::this_thread::sleep_until(Clock::time_point(std::chrono::nanoseconds(deadline)));
#endif
}

void paceFrame()
{
    if (frameHertz <= 0) {
        return;
    }
    const int64_t now = nowNanoseconds();
    lastDeadline = platform_internal::nextFrameDeadline(lastDeadline, now, 1'000'000'000LL / frameHertz);
    if (lastDeadline > now) {
        sleepUntil(lastDeadline);
    }
}

int noteResize(void*, SDL_Event* event)
{
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        surfaceStale = true;
    }
    return 0;
}

// Back to our own buffer, the frame kept, while the surface still exists.
void stopDrawingIntoSurface()
{
    if (drawnSurface) {
        platform_internal::drawInto(nullptr);
        drawnSurface = nullptr;
    }
}

// The surface takes the drawing when its pixels are laid out as ours: the
// same size, four bytes of 0x??RRGGBB a pixel, rows packed, no lock needed.
bool drawIntoSurfaceIfAlike(SDL_Surface* front)
{
    int targetWidth = 0;
    int targetHeight = 0;
    platform_internal::frontPixels(targetWidth, targetHeight);
    const auto format = front->format->format;
    if (front->w == targetWidth && front->h == targetHeight && front->pitch == targetWidth * 4 &&
        !SDL_MUSTLOCK(front) && (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888)) {
        platform_internal::drawInto(static_cast<uint32_t*>(front->pixels));
        drawnSurface = front;
        return true;
    }
    return false;
}

// The surface to show, found again only when it may have changed.
SDL_Surface* frontSurface()
{
    if (drawnSurface && !surfaceStale) {
        return drawnSurface;
    }
    stopDrawingIntoSurface();
    surfaceStale = false;
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

void copyToSurface(SDL_Surface* front)
{
    int targetWidth = 0;
    int targetHeight = 0;
    const uint32_t* pixels = platform_internal::frontPixels(targetWidth, targetHeight);
    const int width = std::min(front->w, targetWidth);
    const int height = std::min(front->h, targetHeight);
    if (SDL_MUSTLOCK(front) && SDL_LockSurface(front) != 0) {
        return;
    }
    const auto format = front->format->format;
    auto* to = static_cast<uint8_t*>(front->pixels);
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        for (int row = 0; row < height; ++row) {
            std::memcpy(to + static_cast<ptrdiff_t>(row) * front->pitch,
                        &pixels[static_cast<size_t>(row) * targetWidth], static_cast<size_t>(width) * 4);
        }
    } else {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, pixels, targetWidth * 4, format, to, front->pitch);
    }
    if (SDL_MUSTLOCK(front)) {
        SDL_UnlockSurface(front);
    }
}

void showFrame()
{
    SDL_Surface* front = frontSurface();
    if (!front) {
        return;
    }
    if (front != drawnSurface && !drawIntoSurfaceIfAlike(front)) {
        copyToSurface(front);
    }
    if (SDL_UpdateWindowSurface(window) != 0) {
        surfaceStale = true;
    }
}

}  // namespace

namespace platform_internal {

void openWindow(int width, int height, int depth, int hertz)
{
    frameHertz = hertz;
    lastDeadline = nowNanoseconds();

    // The window surface, never a GL one: a software GL costs more than the
    // whole game.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!videoStarted) {
        // The game reads keys, never typed text, so the table of compose
        // sequences that X parses for SDL's input method (thousands of lines
        // in a UTF-8 locale) would only delay the first frame. A table the
        // user named is left alone.
        setenv("XCOMPOSEFILE", "/dev/null", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            failWindow(sdlError("no display"));
        }
        videoStarted = true;
        if (invisibleVideoDriver()) {
            failWindow("no display (is DISPLAY set?)");
        }
    }
    const Uint32 windowFlags = SDL_WINDOW_SHOWN | (depth != 0 ? SDL_WINDOW_FULLSCREEN : 0);
    window = SDL_CreateWindow(ApplicationTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              windowFlags);
    if (!window) {
        failWindow(sdlError("no window"));
    }
    SDL_Surface* front = SDL_GetWindowSurface(window);
    if (!front) {
        failWindow(sdlError("no window surface"));
    }
    surfaceStale = false;
    SDL_AddEventWatch(noteResize, nullptr);
    drawIntoSurfaceIfAlike(front);
}

void closeWindow()
{
    if (window) {
        SDL_DelEventWatch(noteResize, nullptr);
        stopDrawingIntoSurface();
        SDL_DestroyWindow(window);
    }
    window = nullptr;
}

void quitVideo()
{
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    videoStarted = false;
}

void showBackBuffer(int sync)
{
    if (sync != 0) {
        paceFrame();
    }
    showFrame();
}

}  // namespace platform_internal
