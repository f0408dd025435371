#include "playedMoment.h"

#include "fighter/playerType.h"
#include "gameHarness.h"
#include "testing.h"

namespace {

// One frame of 60 a second on a millisecond clock: 16, 17, 17.
int frameMs(int frame)
{
    return frame % 3 == 0 ? 16 : 17;
}

void tapKeyOverAFrame(int key, int frame)
{
    testbackend::PressKey(key);
    testbackend::AdvanceClock(frameMs(frame));
    gameCore->runFrame();
    testbackend::ReleaseKey(key);
}

}  // namespace

playedMoment::playedMoment(momentScript scripted) : script(scripted)
{
}

void playedMoment::replay()
{
    gameHarness::startGame({"-2p", "-nomusic"});
    frames = 0;
    // The chord: the press counts while the other key is held.
    testbackend::PressKey(coreType::cheatHoldKey);
    tapKeyOverAFrame(coreType::cheatPressKey, frames++);
    if (script.automaticPlayerOne) tapKeyOverAFrame('I', frames++);
    if (script.levelKey != 0) tapKeyOverAFrame('0' + script.levelKey, frames++);
    testbackend::PressKey(KEY_SPACE);
    const int jumped = frames;
    while (frames < jumped + script.framesToMoment) frame();
    momentFrame = frames;
}

void playedMoment::holdKeysFor(int frame)
{
    // Each fighter sweeps its half of the window and back, at its own pace.
    const bool p2Left = frame / 50 % 2 == 0;
    (p2Left ? testbackend::PressKey : testbackend::ReleaseKey)('A');
    (p2Left ? testbackend::ReleaseKey : testbackend::PressKey)('D');
    if (script.automaticPlayerOne) return;
    const bool p1Left = frame / 70 % 2 == 1;
    (p1Left ? testbackend::PressKey : testbackend::ReleaseKey)(KEY_LEFT);
    (p1Left ? testbackend::ReleaseKey : testbackend::PressKey)(KEY_RIGHT);
}

void playedMoment::frame()
{
    holdKeysFor(frames);
    testbackend::AdvanceClock(frameMs(frames++));
    gameCore->runFrame();
}
