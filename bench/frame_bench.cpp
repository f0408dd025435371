// The frame's own cost, everything but the pacing wait: a two-player game with
// both fighters holding fire, drawn into the test backend's off-screen target.
#include <benchmark/benchmark.h>

#include <memory>

#include "coreType.h"
#include "enemyType.h"
#include "playerType.h"
#include "powerUp.h"
#include "powerUpAttachment.h"
#include "snd.h"
#include "testing.h"

namespace {

// Keeps the wave from ending, so the scene stays the same frame after frame.
class stillAlien : public enemyType {
public:
    int move(int) override { return 0; }
};

void startTwoPlayerGame()
{
    testbackend::Enable();
    static char name[] = "zarnivox_bench", twoPlayer[] = "-2p", noMusic[] = "-nomusic";
    char* argv[] = {name, twoPlayer, noMusic};
    snd::resetState();
    runProgram(3, argv, false);

    auto alien = std::make_shared<stillAlien>();
    alien->bLive = 1;
    alien->y = -100.0;
    gameCore->alienList->Clear();
    gameCore->alienList->AddLast(alien);
    testbackend::PressKey(KEY_SPACE);
}

void playFrame(int frame)
{
    // 60 frames a second on a millisecond clock: 16, 17, 17.
    testbackend::AdvanceClock(frame % 3 == 0 ? 16 : 17);
    gameCore->runFrame();
}

void BM_FrameBothFightersFiring(benchmark::State& state)
{
    startTwoPlayerGame();
    int frame = 0;
    // Past the first frames' governor and into a steady stream of shots.
    while (frame < 300) playFrame(frame++);
    for (auto _ : state) playFrame(frame++);
    state.counters["shots"] = gameCore->shotFirstEmpty;
    testbackend::ReleaseKey(KEY_SPACE);
}
BENCHMARK(BM_FrameBothFightersFiring)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
