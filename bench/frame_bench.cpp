// Whole frames of play, everything but the pacing wait: moments reached by
// playing a two-player game on the test backend, then the real frame function
// from there. Each benchmark measures the same stretch of frames after its
// moment over and over, replaying the game to the moment in between.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/coreType.h"
#include "fighter/playerType.h"
#include "playedMoment.h"

namespace {

struct playedStretch {
    momentScript script;
    int frames;      // measured after the moment
    int level;       // the level the stretch must be played at
    bool special;    // a special stage must be running
    bool mustShake;  // the screen must shake in the stretch
};

// Why the stretch just played is not the one meant, or empty.
std::string wrongStretch(const playedStretch& stretch, const coreType& core, int shakenFrames)
{
    if (core.bLost != 0) return "the game was lost during the frames";
    if (core.p->bLive == 0 || core.p2->bLive == 0) return "a fighter was destroyed during the frames";
    if (core.level != stretch.level)
        return "level " + std::to_string(core.level) + ", not " + std::to_string(stretch.level);
    if (stretch.special != (core.special != nullptr)) return stretch.special ? "no special stage" : "a special stage";
    if (stretch.mustShake && shakenFrames == 0) return "the screen never shook";
    return {};
}

void playStretch(benchmark::State& state, const playedStretch& stretch)
{
    playedMoment moment(stretch.script);
    moment.replay();
    double shots = 0, groups = 0, shaken = 0;
    int shakenThisStretch = 0;
    for (auto _ : state) {
        if (moment.framesSinceMoment() >= stretch.frames) {
            state.PauseTiming();
            const std::string wrong = wrongStretch(stretch, moment.core(), shakenThisStretch);
            if (!wrong.empty()) {
                state.SkipWithError(wrong.c_str());
                break;
            }
            moment.replay();
            shakenThisStretch = 0;
            state.ResumeTiming();
        }
        moment.frame();
        const coreType& core = moment.core();
        shots += core.shotFirstEmpty;
        groups += core.ptFirstEmpty;
        shakenThisStretch += core.shakeOffset != 0;
        shaken += core.shakeOffset != 0;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["shots"] = shots / frames;
    state.counters["groups"] = groups / frames;
    state.counters["shaking"] = shaken / frames;
}

// Level 1, two seconds in: both fighters sweeping and firing, the first bursts.
void BM_FrameBothFightersFiring(benchmark::State& state)
{
    playStretch(state, {{0, false, 120}, 120, 1, false, false});
}
BENCHMARK(BM_FrameBothFightersFiring)->Unit(benchmark::kMicrosecond);

// Level 14, jumped to with the cheat keys, player one played by the computer:
// quops and their beams, monks' shots, bursts, both fighters pushed down and
// the screen shaking.
void BM_LevelFourteenFrame(benchmark::State& state)
{
    playStretch(state, {{7, true, 120}, 120, 14, false, true});
}
BENCHMARK(BM_LevelFourteenFrame)->Unit(benchmark::kMicrosecond);

// The special stage of level 20, two and a half seconds in: hearts falling, both
// fighters firing and hit, the screen shaking.
void BM_SpecialStageFrame(benchmark::State& state)
{
    playStretch(state, {{8, false, 150}, 60, 20, true, true});
}
BENCHMARK(BM_SpecialStageFrame)->Unit(benchmark::kMicrosecond);

// For scale: the least a real window's present does with a frame, one copy of
// the 300 x 500 picture.
void BM_PlainCopy600KB(benchmark::State& state)
{
    std::vector<uint32_t> from(300 * 500, 0xFF808080u), to(300 * 500);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_PlainCopy600KB)->Unit(benchmark::kMicrosecond);

}  // namespace
