// One whole frame in the middle of level 14 of a two-player game: 21 quops on
// screen, all 4 beams burning, both fighters holding fire, a few bursts.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "coreType.h"
#include "enemyType.h"
#include "particleGroupType.h"
#include "particleType.h"
#include "playerType.h"
#include "powerUp.h"
#include "quopType.h"
#include "snd.h"
#include "testing.h"

namespace {

// Where one quop starts, kept so arm can put it back after a frame moves or kills it.
struct quopPlace {
    std::shared_ptr<quopType> quop;
    double x, y;
    int row, direction;
};

class levelFourteen {
public:
    // Starts a headless two-player game, then sets the level one below and calls progressLevel
    // once, whose alien list the loop below reads.
    levelFourteen()
    {
        testbackend::Enable();
        // Writable arrays, because argv is an array of non-const char pointers.
        static char name[] = "zarnivox_bench", twoPlayer[] = "-2p", noMusic[] = "-nomusic";
        char* argv[] = {name, twoPlayer, noMusic};
        snd::resetState();
        runProgram(3, argv, false);
        core = gameCore.get();

        core->level = 13;
        core->progressLevel();
        // Three bands of seven, walking toward each other's walls.
        int k = 0;
        // The k-th quop takes column k % 7 and band k / 7: for k = 9 that is x = 90, y = 50 and
        // direction -1, since odd bands walk the other way. arm indexes places up to 16, so at
        // least 17 quops must be found.
        for (const auto& alien : *core->alienList) {
            auto q = std::dynamic_pointer_cast<quopType>(alien);
            if (!q) continue;  // the level's monks are left out of the scene
            const int band = k / 7;
            places.push_back({q, 10.0 + 40.0 * (k % 7), 50.0 * band, band, band % 2 == 0 ? 1 : -1});
            ++k;
        }
        // Starting heights, restored by every arm so that pushes from earlier frames do not carry
        // over.
        fighterY = {core->p->y, core->p2->y};
        // Held for the object's whole life and released only in the destructor.
        testbackend::PressKey(KEY_UP);
        testbackend::PressKey('W');
        arm();
    }

    ~levelFourteen()
    {
        testbackend::ReleaseKey(KEY_UP);
        testbackend::ReleaseKey('W');
    }

    // Puts back what the previous frame used up, so every frame costs the same.
    void arm()
    {
        // A full reset comes every 240th call, or when the list no longer matches places, or when
        // a quop has died. The list also counts non-quop aliens, so the constructor's call clears
        // out the level's monks whenever there are any.
        if (++frames % 240 == 0 || core->alienList->Count() != static_cast<int>(places.size()) || anyDead()) {
            // Re-added in places order, so the list order stays fixed between resets.
            core->alienList->Clear();
            for (const quopPlace& p : places) {
                p.quop->bLive = 1;
                p.quop->bFire = 0;
                p.quop->x = p.x;
                p.quop->y = p.y;
                p.quop->row = p.row;
                p.quop->direction = p.direction;
                p.quop->lastFired = 1000000;
                core->alienList->AddLast(p.quop);
            }
        }
        // Over both fighters' columns and two more.
        const int columns[] = {static_cast<int>(core->p2->centreX()), static_cast<int>(core->p->centreX()), 40, 260};
        // Only a beam that has gone out is fired again, from the quop at places[5 * i], so beams 0
        // to 3 hang from quops 0, 5, 10 and 15.
        for (int i = 0; i < 4; ++i) {
            BeamType& beam = *core->beam[i];
            if (beam.bLive != 0) continue;
            const auto& parent = places[5 * i].quop;
            beam.fire(columns[i], static_cast<int>(parent->centreY()), parent);
            beam.timer = 701;
        }
        playerType* fighters[] = {core->p.get(), core->p2.get()};
        for (int i = 0; i < 2; ++i) {
            fighters[i]->bLive = 1;
            fighters[i]->y = fighterY[i];
        }
        // Tops the groups up to three with one burst per missing slot: with one group left, quops
        // 11 and 16 explode.
        for (int i = core->ptFirstEmpty; i < 3; ++i) {
            quopType& q = *places[6 + 5 * i].quop;
            q.explode(static_cast<int>(q.x), static_cast<int>(q.y), q.set->pixmap, particleType::SCATTER);
        }
    }

    void frame()
    {
        // Exactly 16 ms per frame on the test clock, so every timed frame covers the same game
        // time.
        testbackend::AdvanceClock(16);
        core->runFrame();
    }

    bool lost() const { return core->bLost != 0; }

    // What the frame just played had in it, to show the scene is the one meant.
    void count(double& aliens, double& beams, double& shots, double& groups) const
    {
        aliens += core->alienList->Count();
        for (const auto& beam : core->beam) beams += beam->bLive;
        shots += core->shotFirstEmpty;
        groups += core->ptFirstEmpty;
    }

private:
    bool anyDead() const
    {
        for (const quopPlace& p : places) {
            if (p.quop->bLive == 0) return true;
        }
        return false;
    }

    // Not owned: the core stays held by gameCore.
    coreType* core = nullptr;
    std::vector<quopPlace> places;
    std::vector<double> fighterY;
    // Counts arm calls for the 240-call reset period; the constructor's call is the first.
    int frames = 0;
};

void BM_LevelFourteenFrame(benchmark::State& state)
{
    levelFourteen scene;
    double aliens = 0, beams = 0, shots = 0, groups = 0;
    // Only frame is timed; counting and re-arming run with the timer paused.
    for (auto _ : state) {
        scene.frame();
        state.PauseTiming();
        scene.count(aliens, beams, shots, groups);
        scene.arm();
        state.ResumeTiming();
    }
    // Checked once after the loop, so a loss anywhere in the run fails the whole result.
    if (scene.lost()) state.SkipWithError("the game was lost during the run");
    // Each counter is a per-frame average over all iterations.
    const double frames = static_cast<double>(state.iterations());
    state.counters["aliens"] = aliens / frames;
    state.counters["beams"] = beams / frames;
    state.counters["shots"] = shots / frames;
    state.counters["groups"] = groups / frames;
}
BENCHMARK(BM_LevelFourteenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
