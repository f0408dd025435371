// The headless backend: a manual clock, keys pressed by hand, scripted chance,
// the back buffer as the only target, a mixer run by hand and a record of
// what the program asked of the platform.
#include "internal.h"
#include "platform.h"
#include "testing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform_internal::DrawKind;
using platform_internal::SetUpKind;

static_assert(static_cast<int>(SetUpKind::DrawFont) == testbackend::SetUpCall::DrawFont);
static_assert(static_cast<int>(DrawKind::Text) == testbackend::DrawCall::Text);

// Kept unsigned so that advancing past 2^31 wraps like the real 32-bit clock
// instead of overflowing.
uint32_t manualClock = 0;

std::deque<int> scriptedInts;
std::deque<double> scriptedReals;

template <typename T>
bool takeScripted(std::deque<T>& script, T& value)
{
    if (script.empty()) return false;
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
    const bool inside =
        isInt ? (value >= low && value <= high) : (value >= low && (value < high || (value == low && low == high)));
    if (inside) return;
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
    if (scripted) checkScripted(kind, a, b, value);
    if (recordingDraws) draws.push_back({kind, a, b, value, scripted});
}

// The script's next value, or else the generator's.
template <typename T, typename Generate>
T drawOne(std::deque<T>& script, testbackend::RandomDraw::Kind kind, double a, double b, Generate generate)
{
    T value{};
    const bool scripted = takeScripted(script, value);
    if (!scripted) value = generate();
    noteDraw(kind, a, b, value, scripted);
    return value;
}

std::vector<std::string> capturedLog;
std::vector<std::string> notifications;
std::vector<testbackend::SetUpCall> setUpCalls;
std::vector<testbackend::DrawCall> drawCalls;
std::vector<int16_t> lastMix;
int presentedFrames = 0;

}  // namespace

// ---------------------------------------------------------------- clock, chance, system

int MillisecondClock()
{
    return static_cast<int>(manualClock);
}

int RandomInt(int a, int b)
{
    return drawOne(scriptedInts, testbackend::RandomDraw::Int, a, b,
                   [&] { return platform_internal::generatedInt(a, b); });
}

double RandomReal(double a, double b)
{
    return drawOne(scriptedReals, testbackend::RandomDraw::Real, a, b,
                   [&] { return platform_internal::generatedReal(a, b); });
}

void TSystemDriver::Notify(const std::string& text, int /*serious*/)
{
    notifications.push_back(text);
}

void WriteDebugLog(const std::string& text)
{
    capturedLog.push_back(text);
}

// ---------------------------------------------------------------- the backend's seams

namespace platform_internal {

void openWindow(int /*width*/, int /*height*/, int /*depth*/, int /*hertz*/)
{
    // The back buffer is the target.
}

void closeWindow()
{
}

void showBackBuffer(int /*sync*/)
{
    ++presentedFrames;
}

uint32_t openSoundDevice()
{
    return 0;
}

void closeSoundDevice(uint32_t /*device*/)
{
}

void stopBackend()
{
}

void noteSetUpCall(SetUpKind kind, std::string text, std::vector<int> values)
{
    setUpCalls.push_back({static_cast<testbackend::SetUpCall::Kind>(kind), std::move(text), std::move(values)});
}

void noteDrawCall(DrawKind kind, float x, float y, float w, float h, float alpha, std::string text, TImagePtr image)
{
    const platform_detail::Pen& pen = platform_detail::pen;
    drawCalls.push_back({static_cast<testbackend::DrawCall::Kind>(kind), x, y, w, h, pen.red(), pen.green(), pen.blue(),
                         alpha, std::move(text), std::move(image)});
}

}  // namespace platform_internal

// ---------------------------------------------------------------- what tests call

namespace testbackend {

void Enable()
{
    manualClock = 0;
    SeedRandom(0);
    ClearRandomScripts();
    recordingDraws = false;
    draws.clear();
    capturedLog.clear();
    notifications.clear();
    setUpCalls.clear();
    drawCalls.clear();
    lastMix.clear();
    presentedFrames = 0;
    platform_internal::resetGraphics();
    platform_internal::resetInput();
    platform_internal::resetAudio();
}

void SetClock(int ms)
{
    manualClock = static_cast<uint32_t>(ms);
}

void AdvanceClock(int ms)
{
    manualClock += static_cast<uint32_t>(ms);
}

void PressKey(int key)
{
    // Pressing a key already down means it went up in between.
    if (IsKeyHeld(key)) ReleaseKey(key);
    platform_internal::keyDown(key);
}

void ReleaseKey(int key)
{
    platform_internal::releaseKey(key);
}

void RepeatKey(int /*key*/)
{
    // An auto-repeat changes nothing: neither held state nor hits.
}

void RequestClose()
{
    platform_internal::requestClose();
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

uint32_t ReadPixel(int x, int y)
{
    return platform_internal::pixelAt(x, y);
}

int PresentedFrames()
{
    return presentedFrames;
}

void RecordDrawCalls(bool on)
{
    platform_detail::setRecording(on);
}

const std::vector<DrawCall>& DrawCalls()
{
    return drawCalls;
}

void ClearDrawCalls()
{
    drawCalls.clear();
}

void MixAudio(int sampleFrames)
{
    if (sampleFrames <= 0) return;
    lastMix.resize(2 * static_cast<size_t>(sampleFrames));
    platform_internal::mixLocked(lastMix.data(), sampleFrames);
}

const std::vector<int16_t>& MixedSamples()
{
    return lastMix;
}

ChannelState QueryChannel(const TChannelPtr& channel)
{
    const platform_internal::ChannelSnapshot s = platform_internal::channelSnapshot(channel);
    return ChannelState{s.sound, s.position, s.volume, s.paused, s.playing};
}

int AllocatedChannels()
{
    return platform_internal::allocatedChannels();
}

int MixerSampleRate()
{
    return platform_internal::mixRate;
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

const std::vector<SetUpCall>& SetUpCalls()
{
    return setUpCalls;
}

}  // namespace testbackend
