// Start-up, clock, chance, message boxes, the debug log and the core of the
// test backend.
#include "internal.h"
#include "platform.h"
#include "testing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

std::string ApplicationTitle = "Zarnivox";

namespace {

bool inTestMode = false;
bool timerStarted = false;
std::vector<std::string> arguments;

// Test clock, kept unsigned so that advancing past 2^31 wraps like the real
// 32-bit clock instead of overflowing.
uint32_t manualClock = 0;

// splitmix64: one 64-bit state, a full period of 2^64 and a good spread even
// for neighbouring seeds, which matters because the game seeds with the clock.
class SplitMix64 {
public:
    void seed(uint64_t value) { state_ = value; }
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    uint64_t state_ = 0;
};

SplitMix64 generator;
std::deque<int> scriptedInts;
std::deque<double> scriptedReals;

template <typename T>
bool takeScripted(std::deque<T>& script, T& value)
{
    if (script.empty())
        return false;
    value = script.front();
    script.pop_front();
    return true;
}

testbackend::RandomBoundsHook boundsHook = nullptr;
bool recordingDraws = false;
std::vector<testbackend::RandomDraw> draws;

// A script answers whatever the game asks, so without this check a test that
// scripts its draws could never see the game asking for the wrong range.
void checkScripted(testbackend::RandomDraw::Kind kind, double a, double b, double value)
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    const bool isInt = kind == testbackend::RandomDraw::Int;
    // An empty real range [low, low) still yields low, as the generator does.
    const bool inside = isInt ? (value >= low && value <= high)
                              : (value >= low && (value < high || (value == low && low == high)));
    if (inside)
        return;
    char text[256];
    std::snprintf(text, sizeof text, "%s(%.17g, %.17g) was scripted %.17g, outside [%.17g, %.17g%s",
                  isInt ? "RandomInt" : "RandomReal", a, b, value, low, high, isInt ? "]" : ")");
    if (boundsHook)
        boundsHook(text);
    else
        std::fprintf(stderr, "%s\n", text);
}

void noteDraw(testbackend::RandomDraw::Kind kind, double a, double b, double value, bool scripted)
{
    if (scripted)
        checkScripted(kind, a, b, value);
    if (recordingDraws)
        draws.push_back({kind, a, b, value, scripted});
}

std::vector<std::string> capturedLog;
std::vector<std::string> notifications;

// Where the debug log goes outside tests, decided once from the environment.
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
                if (!debugSink.file)
                    std::fprintf(stderr, "Cannot open the debug log %s\n", value.c_str());
            }
        }
    }
    return debugSink.file;
}

void closeDebugLog()
{
    if (debugSink.ownsFile)
        std::fclose(debugSink.file);
    debugSink = DebugSink{};
}

std::string executablePath()
{
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return {};
    return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

// ---------------------------------------------------------------- start-up

void StartPlatform(int argc, char** argv)
{
    arguments.clear();
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");

    // argv[0] may be relative to the folder we are about to leave, so the
    // program's path comes from the kernel when it can.
    const std::string exe = executablePath();
    if (!exe.empty()) {
        if (arguments.empty())
            arguments.emplace_back();
        arguments[0] = exe;
        const std::string folder = exe.substr(0, exe.find_last_of('/') + 1);
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            std::fprintf(stderr, "Cannot change to the program's folder %s\n", folder.c_str());
    }

    if (!inTestMode && !timerStarted)
        timerStarted = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
}

void StopPlatform()
{
    platform_internal::shutdownGraphics();
    platform_internal::shutdownAudio();
    if (timerStarted) {
        SDL_QuitSubSystem(SDL_INIT_TIMER);
        timerStarted = false;
    }
    if (!inTestMode)
        SDL_Quit();
    closeDebugLog();
}

const std::vector<std::string>& ProgramArguments()
{
    return arguments;
}

// ---------------------------------------------------------------- clock, chance

int MillisecondClock()
{
    if (inTestMode)
        return static_cast<int>(manualClock);
    // The machine's clock since boot, not SDL's since the library started: the
    // game seeds its random numbers with this reading, so it must differ from
    // run to run. Kept to 32 bits, it wraps like a 32-bit tick counter.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<int>(static_cast<uint32_t>(ms));
}

void SeedRandom(int seed)
{
    generator.seed(static_cast<uint64_t>(static_cast<int64_t>(seed)));
}

int RandomInt(int a, int b)
{
    int value = 0;
    const bool scripted = takeScripted(scriptedInts, value);
    if (!scripted) {
        const int64_t low = std::min(a, b);
        const int64_t span = static_cast<int64_t>(std::max(a, b)) - low + 1;  // up to 2^32
        // Multiply-shift maps 64 random bits onto the span; its bias is below 2^-32.
        const auto offset = static_cast<uint64_t>(
            (static_cast<unsigned __int128>(generator.next()) * static_cast<uint64_t>(span)) >> 64);
        value = static_cast<int>(low + static_cast<int64_t>(offset));
    }
    noteDraw(testbackend::RandomDraw::Int, a, b, value, scripted);
    return value;
}

double RandomReal(double a, double b)
{
    double value = 0.0;
    const bool scripted = takeScripted(scriptedReals, value);
    if (!scripted) {
        const double low = std::min(a, b);
        const double high = std::max(a, b);
        const double unit = static_cast<double>(generator.next() >> 11) * 0x1.0p-53;  // [0, 1)
        value = low + (high - low) * unit;
        // Rounding can land on the upper bound, which is never to be returned.
        if (value >= high && high > low)
            value = std::nextafter(high, low);
    }
    noteDraw(testbackend::RandomDraw::Real, a, b, value, scripted);
    return value;
}

// ---------------------------------------------------------------- system

void TSystemDriver::Notify(const std::string& text, int serious)
{
    if (inTestMode) {
        notifications.push_back(text);
        return;
    }
    const Uint32 kind = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(kind, ApplicationTitle.c_str(), text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", ApplicationTitle.c_str(), text.c_str());
}

void WriteDebugLog(const std::string& text)
{
    if (inTestMode) {
        capturedLog.push_back(text);
        return;
    }
    if (FILE* target = debugTarget()) {
        std::fprintf(target, "%s\n", text.c_str());
        std::fflush(target);
    }
}

// ---------------------------------------------------------------- seams

namespace platform_internal {

bool testMode()
{
    return inTestMode;
}

std::string resolvePath(const std::string& path)
{
    std::string resolved = path;
    std::replace(resolved.begin(), resolved.end(), '\\', '/');
    return resolved;
}

}  // namespace platform_internal

// ---------------------------------------------------------------- test backend

namespace testbackend {

void Enable()
{
    inTestMode = true;
    manualClock = 0;
    generator.seed(0);
    ClearRandomScripts();
    recordingDraws = false;
    draws.clear();
    capturedLog.clear();
    notifications.clear();
    platform_internal::resetGraphicsForTest();
    platform_internal::resetInputForTest();
    platform_internal::resetAudioForTest();
    platform_internal::resetSetUpCallsForTest();
}

void SetClock(int ms)
{
    manualClock = static_cast<uint32_t>(ms);
}

void AdvanceClock(int ms)
{
    manualClock += static_cast<uint32_t>(ms);
}

void ScriptRandomInts(const std::vector<int>& values)
{
    scriptedInts.insert(scriptedInts.end(), values.begin(), values.end());
}

void ScriptRandomReals(const std::vector<double>& values)
{
    scriptedReals.insert(scriptedReals.end(), values.begin(), values.end());
}

void ClearRandomScripts()
{
    scriptedInts.clear();
    scriptedReals.clear();
}

void SetRandomBoundsHook(RandomBoundsHook hook)
{
    boundsHook = hook;
}

void RecordRandomDraws(bool on)
{
    recordingDraws = on;
}

const std::vector<RandomDraw>& RandomDraws()
{
    return draws;
}

void ClearRandomDraws()
{
    draws.clear();
}

const std::vector<std::string>& DebugLog()
{
    return capturedLog;
}

void ClearDebugLog()
{
    capturedLog.clear();
}

const std::vector<std::string>& Notifications()
{
    return notifications;
}

}  // namespace testbackend
