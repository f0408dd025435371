// The test backend: the same platform with time, input, chance and output
// replaced, so the real frame runs headless and deterministic. Only tests and
// benchmarks include this header.
#pragma once

#include "platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testbackend {

// Switches the platform to the test backend before anything else runs:
// manual clock at 0, no key held, empty random script, an off-screen
// 300 x 500 software target (made by OpenGraphicsWindow), a mixer without a
// device, a captured debug log. Calling it again resets all of that.
void Enable();

// Clock
void SetClock(int ms);
void AdvanceClock(int ms);

// Keys (virtual-key codes)
void PressKey(int key);  // down, counts one hit
void ReleaseKey(int key);
void RepeatKey(int key);  // an auto-repeat while held: no hit
void RequestClose();

// Random: scripted values are used first, in order; when a script is empty
// the seeded generator answers.
void ScriptRandomInts(const std::vector<int>& values);
void ScriptRandomReals(const std::vector<double>& values);
void ClearRandomScripts();

// ---- Random draws: bounds and record
// A scripted value outside the bounds of the call that takes it (RandomInt:
// both bounds included; RandomReal: from the smaller up to, not including, the
// larger) is still returned, and the hook gets a message naming the call's
// bounds and the value. Tests install a hook that fails the running test; with
// none the message goes to stderr. The hook survives Enable().
using RandomBoundsHook = void (*)(const std::string& message);
void SetRandomBoundsHook(RandomBoundsHook hook);

// Every draw, when recording is on (off by default and after Enable: a burst
// draws four numbers per particle).
struct RandomDraw {
    enum Kind { Int, Real } kind;
    double a, b;    // the bounds in the order the game gave them; ints are exact
    double value;   // what the call returned
    bool scripted;  // taken from a script rather than the generator
};
void RecordRandomDraws(bool on);
const std::vector<RandomDraw>& RandomDraws();
void ClearRandomDraws();
// ---- end of random draws

// Off-screen target
uint32_t ReadPixel(int x, int y);  // 0xAARRGGBB of the back buffer as drawn so far
int PresentedFrames();

// Every draw call, when recording is on (off by default: the particle pass
// plots too many points to record in benchmarks).
struct DrawCall {
    enum Kind { Plot, Rect, Image, Text } kind;
    float x, y, w, h;
    int r, g, b;
    float alpha;
    std::string text;  // Text only
    TImagePtr image;   // Image only
};
void RecordDrawCalls(bool on);
const std::vector<DrawCall>& DrawCalls();
void ClearDrawCalls();

// Mixer, run by hand
void MixAudio(int sampleFrames);
struct ChannelState {
    TSoundPtr sound;   // what the channel holds, or none
    int64_t position;  // sample frames played from the start
    float volume;
    bool paused;
    bool playing;  // holds a sound that has not ended
};
ChannelState QueryChannel(const TChannelPtr& channel);
int AllocatedChannels();
int MixerSampleRate();
// The interleaved stereo 16-bit samples that the last MixAudio produced.
const std::vector<int16_t>& MixedSamples();

// Debug log, captured
const std::vector<std::string>& DebugLog();
void ClearDebugLog();

// Message boxes shown through TSystemDriver.Notify
const std::vector<std::string>& Notifications();

// ---------------------------------------------------------------- set-up calls
// How the program set itself up, as the platform saw it since Enable, in call
// order: every file asked for (found or not), the window's opening and the
// settings that last the whole run. Per-frame drawing is not in it.
struct SetUpCall {
    enum Kind { LoadImage, ReadPixmap, LoadSound, LoadFont, OpenWindow, ClearColor, BlendMode, DrawFont } kind;
    // Files: the path as the game gave it. OpenWindow: the title it opened with.
    std::string text;
    // LoadImage, LoadSound: the flags. LoadFont: size, style. OpenWindow:
    // width, height, depth, hertz, flags. ClearColor: r, g, b. BlendMode: the
    // mode. DrawFont: the font's size, 0 for the built-in one.
    std::vector<int> values;
};
const std::vector<SetUpCall>& SetUpCalls();

}  // namespace testbackend
