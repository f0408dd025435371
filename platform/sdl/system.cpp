// The machine's clock, chance as the generator gives it, message boxes and
// the debug log of the real program.
#include "internal.h"
#include "platform.h"
#include "sdl_internal.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <time.h>

namespace {

// Where the debug log goes, decided once from the environment.
struct DebugSink {
    bool decided = false;
    FILE* file = nullptr;
    bool ownsFile = false;
};
DebugSink debugSink;

FILE* debugTarget()
{
    if (!debugSink.decided) {
        debugSink.decided = true;
        const char* setting = std::getenv("ZARNIVOX_DEBUG_LOG");
        if (setting && *setting) {
            const std::string value = setting;
            if (value == "stderr" || value == "1") {
                debugSink.file = stderr;
            } else {
                debugSink.file = std::fopen(platform_internal::resolvePath(value).c_str(), "a");
                debugSink.ownsFile = debugSink.file != nullptr;
                if (!debugSink.file) std::fprintf(stderr, "Cannot open the debug log %s\n", value.c_str());
            }
        }
    }
    return debugSink.file;
}

void closeDebugLog()
{
    if (debugSink.ownsFile) std::fclose(debugSink.file);
    debugSink = DebugSink{};
}

}  // namespace

int MillisecondClock()
{
    // The machine's clock since boot, not SDL's since the library started: the
    // game seeds its random numbers with this reading, so it must differ from
    // run to run. Kept to 32 bits, it wraps like a 32-bit tick counter.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<int>(static_cast<uint32_t>(ms));
}

int RandomInt(int a, int b)
{
    return platform_internal::generatedInt(a, b);
}

double RandomReal(double a, double b)
{
    return platform_internal::generatedReal(a, b);
}

void TSystemDriver::Notify(const std::string& text, int serious)
{
    const Uint32 kind = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(kind, ApplicationTitle.c_str(), text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", ApplicationTitle.c_str(), text.c_str());
}

void WriteDebugLog(const std::string& text)
{
    if (FILE* target = debugTarget()) {
        std::fprintf(target, "%s\n", text.c_str());
        std::fflush(target);
    }
}

namespace platform_internal {

void stopBackend()
{
    quitVideo();
    SDL_Quit();
    closeDebugLog();
}

// Nobody reads these records in the program.
void noteSetUpCall(SetUpKind, std::string, std::vector<int>)
{
}

void noteDrawCall(DrawKind, float, float, float, float, float, std::string, TImagePtr)
{
}

}  // namespace platform_internal
