// Seams between the platform's own source files; the game never sees this.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "testing.h"

namespace platform_internal {

// True once testbackend::Enable has run.
bool testMode();

// Backslashes become directory separators.
std::string resolvePath(const std::string& path);

// Regular files only, opened so that a FIFO or a device in their place can
// never block: anything else gives -1 (or none, or false).
int openRegularFile(const std::string& resolvedPath, int access);
FILE* openRegularFileForReading(const std::string& resolvedPath);
bool readRegularFile(const std::string& resolvedPath, std::vector<unsigned char>& bytes);

// Each module's part of testbackend::Enable.
void resetGraphicsForTest();
void resetInputForTest();
void resetAudioForTest();
void resetSetUpCallsForTest();

// Adds to testbackend::SetUpCalls while the test backend is on.
void recordSetUpCall(testbackend::SetUpCall::Kind kind, std::string text, std::vector<int> values);

// Window events: keys and the close request. PresentFrame calls it.
void pumpEvents();

void shutdownGraphics();
void shutdownAudio();

}  // namespace platform_internal
