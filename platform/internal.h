// Seams between the platform's own source files; the game never sees this.
#pragma once

#include <string>
#include <vector>

#include "testing.h"

namespace platform_internal {

// True once testbackend::Enable has run.
bool testMode();

// Backslashes become directory separators.
std::string resolvePath(const std::string& path);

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
