// What every game test needs: the test backend, the state the program sets up
// before it creates the core, a fresh core standing at its first frame, and
// ways to play frames with keys held.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "aliens/enemyType.h"
#include "core/coreType.h"
#include "testing.h"

namespace gameHarness {

// The test backend (clock at 0, no keys, empty random scripts, captured log)
// and the sound manager back at program start, then the program's own
// start-up up to a new gameCore, not yet started (the power-up pictures and
// the three looping sounds loaded). The arguments are the command line
// without the program's path. Tests then play in a folder of their own.
void startProgram(const std::vector<std::string>& args = {});

// The same, then the program's own start-up goes on through gameCore's
// startUp up to its main loop (window, attachments, sound channels, music
// unless "-nomusic", the first game) and the loop's own start. The first
// frame run next measures 0 ms unless the clock is advanced.
coreType& startGame(const std::vector<std::string>& args = {});

// Plays frames: each advances the clock by frameMs, then runs one frame.
void runFrames(int count, int frameMs);
// The same with the keys held through those frames; released afterwards.
void runFramesHolding(std::initializer_list<int> keys, int count, int frameMs);
// A press and release between two frames: one hit for TakeKeyHits.
void tapKey(int key);

// Adds the alien to the wave, live and 10 x 10 at (x, y).
void placeAlien(const std::shared_ptr<enemyType>& alien, double x, double y);
// Adds an alien that never moves, fires or draws random numbers, 10 x 10 at (x, y).
std::shared_ptr<enemyType> addStillAlien(double x, double y);
// Replaces the wave (and any special stage) by one still alien above the
// window, so that no level starts on its own. Returns that alien.
std::shared_ptr<enemyType> holdWave();

// Whether the picture draws pixel for pixel as the file at the game path does,
// each alone on a cleared back buffer. Pointers cannot tell which file a
// picture came from; what it shows can.
testing::AssertionResult drawsAsFile(const TImagePtr& image, const std::string& path);

// A fresh game before every test; override args() for other switches.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { core = &startGame(args()); }
    virtual std::vector<std::string> args() const { return {}; }

    coreType* core = nullptr;
};

}  // namespace gameHarness
