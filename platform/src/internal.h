// Seams between the platform's own source files and its two backends (the
// SDL one of the program, the headless one of the tests); the game never sees
// this.
#pragma once

#include "platform.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform_internal {

// Backslashes become directory separators.
std::string resolvePath(const std::string& path);

// Regular files only, opened so that a FIFO or a device in their place can
// never block: anything else gives -1 (or none, or false).
int openRegularFile(const std::string& resolvedPath, int access);
FILE* openRegularFileForReading(const std::string& resolvedPath);
bool readRegularFile(const std::string& resolvedPath, std::vector<unsigned char>& bytes);

// The seeded generator's answers, without any script.
int generatedInt(int a, int b);
double generatedReal(double a, double b);

// Keys, for the window's events and for keys pressed by hand.
void keyDown(int key);
void releaseKey(int key);
void requestClose();
void resetInput();

// Window events: keys and the close request. PresentFrame calls it.
void pumpEvents();

// Back to the state before any window, drawing setting or font.
void resetGraphics();
// 0xAARRGGBB of the back buffer at (x, y) with every point drawn; 0 outside.
uint32_t pixelAt(int x, int y);
// The back buffer as drawn so far, rows `width` apart, for showing.
const uint32_t* frontPixels(int& width, int& height);
// Draws from now on into `pixels` (as many as the back buffer, rows as wide),
// which get the frame drawn so far; nullptr goes back to memory of our own,
// keeping the frame. A window can lend its own pixels so no copy is needed.
void drawInto(uint32_t* pixels);

// What a channel holds and how far it got, read under the device's lock.
struct ChannelSnapshot {
    TSoundPtr sound;
    int64_t position;
    float volume;
    bool paused;
    bool playing;
};
ChannelSnapshot channelSnapshot(const TChannelPtr& channel);
int allocatedChannels();
constexpr int mixRate = 44100;
constexpr int mixBlockFrames = 1024;  // the mixer works in blocks of at most this
// Runs every channel for `frames` stereo sample frames into `out`; the
// caller holds the device's lock.
void mixFrames(int16_t* out, int frames);
// mixFrames under the lock.
void mixLocked(int16_t* out, int frames);
// Forgets every channel and the device, as before the first sound.
void resetAudio();

void shutdownGraphics();
void shutdownAudio();

// ---- What each backend provides

// Shows a target of width x height; the back buffer is already made.
void openWindow(int width, int height, int depth, int hertz);
void closeWindow();
// Puts the finished back buffer where it is seen.
void showBackBuffer(int sync);

// An open sound device running mixFrames, or 0 for none.
uint32_t openSoundDevice();
void closeSoundDevice(uint32_t device);

// Last of StopPlatform.
void stopBackend();

// How the program set itself up: the files it asked for, its window and the
// settings that last the whole run.
enum class SetUpKind { LoadImage, ReadPixmap, LoadSound, LoadFont, OpenWindow, ClearColor, BlendMode, DrawFont };
void noteSetUpCall(SetUpKind kind, std::string text, std::vector<int> values);

// Draw calls, while the pen records them.
enum class DrawKind { Plot, Rect, Image, Text };
void noteDrawCall(DrawKind kind, float x, float y, float w, float h, float alpha, std::string text, TImagePtr image);

}  // namespace platform_internal
