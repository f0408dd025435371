// A moment of real play, reached the way a player reaches it: a two-player
// game on the test backend, the cheat chord, a digit key to jump levels and
// the keys held as a player would hold them. Replaying from the program's
// start gives the same frames every time (manual clock, seeded random), so a
// benchmark can measure a stretch of frames after the moment and replay to
// measure it again.
#pragma once

#include "core/coreType.h"

struct momentScript {
    // The cheat-mode digit key that jumps to the level wanted (7: level 14).
    int levelKey = 0;
    // Player one handed to the computer (it fires except in special stages);
    // otherwise both fighters steer by keys and fire with the space bar.
    bool automaticPlayerOne = false;
    // Frames played after the jump, before the moment.
    int framesToMoment = 0;
};

class playedMoment {
public:
    explicit playedMoment(momentScript scripted);

    // A new program and game, played up to the moment.
    void replay();
    // One more frame of play, with the script's keys.
    void frame();
    // Frames played since the moment.
    int framesSinceMoment() const { return frames - momentFrame; }

    coreType& core() const { return *gameCore; }

private:
    void holdKeysFor(int frame);

    momentScript script;
    int frames = 0;
    int momentFrame = 0;
};
