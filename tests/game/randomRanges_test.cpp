// The bounds the game asks for at each random draw, situation by situation.
// Scripted values only choose which branch runs; what is checked is the range
// of every draw made, in order, so a wrong bound or a missing or extra draw
// shows up here even when the drawn value happens to be harmless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "aliens/alienKinds.h"
#include "aliens/monkType.h"
#include "aliens/quopType.h"
#include "aliens/starType.h"
#include "effects/particleType.h"
#include "fighter/playerType.h"
#include "gameHarness.h"
#include "play/powerUp.h"
#include "play/specialType.h"

namespace {

using testbackend::RandomDraw;

// Sorts the two bounds first, so a draw recorded as (5, -3) and one as (-3, 5) both read "int [-3,
// 5]". Ints print without decimals. Reals print with 17 significant digits so that distinct
// doubles give distinct text, and they show the half-open form [low, high).
std::string rangeText(RandomDraw::Kind kind, double a, double b)
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    char text[96];
    if (kind == RandomDraw::Int) {
        std::snprintf(text, sizeof text, "int [%.0f, %.0f]", low, high);
    } else {
        std::snprintf(text, sizeof text, "real [%.17g, %.17g)", low, high);
    }
    return text;
}

// Builds the expected text through the same formatting as the recorded draws, so only the bounds
// themselves can make a comparison fail.
std::string intRange(int low, int high)
{
    return rangeText(RandomDraw::Int, low, high);
}

std::string realRange(double low, double high)
{
    return rangeText(RandomDraw::Real, low, high);
}

// 0.7 is a single-precision constant widened to double.
const double scatterBound = 0.69999998807907104;

// One situation: a fresh game started with args, then prepare, then trigger. Only the trigger's
// draws are compared with ranges.
struct rangeRow {
    const char* name;
    std::vector<std::string> args;           // the game's command line
    // Scripted values are set here; any draw made here is not recorded.
    std::function<void(coreType&)> prepare;  // draws made here are not checked
    std::function<void(coreType&)> trigger;
    std::vector<std::string> ranges;  // every draw of the trigger, in order
};

void noPreparation(coreType&)
{
}

// A 20 x 20 source at (100, 100) with the chance stored on the core first. The rows expect chance
// 0 to make only the real draw and chance 1 to add the kind draw.
void spawnPowerUp(coreType& core, float chance)
{
    drawable source;
    source.x = 100.0;
    source.y = 100.0;
    source.width = 20;
    source.height = 20;
    core.powerUpChance = chance;
    core.trySpawnPowerUp(source);
}

void createParticle(int kind)
{
    // Only the kind varies between the particle rows. The rows expect each particle to make four
    // real draws, and the kind sets the symmetric bounds of the first and third.
    particleType::Create(10, 20, 0xFF102030u, kind, 0.25f, 0.75f);
}

void seekFrom(coreType& core, double fighterX)
{
    // The fighter's x is set before the spawn. The rows place it at 0, 135 and 300 minus its
    // width, and only the two edge cases expect a second int [10, 60] draw after the offset.
    core.p->x = fighterX;
    specialType::Create(1)->spawnSeekingBlocks(*core.p);
}

void shakeFrame(coreType& core, double shake, int offset)
{
    // Shake and offset are set, then one frame runs. Both the growing and the decaying row expect
    // a single int [1, 2] draw.
    core.p->shake = shake;
    core.shakeOffset = offset;
    gameHarness::runFrames(1, 20);
}

// The table is built once, on the first call, and reused after that.
const std::vector<rangeRow>& rows()
{
    // clang-format off: a row a case, its fields together
    static const std::vector<rangeRow> table = {
        {"power-up chance, nothing drops",
         {},
         noPreparation,
         [](coreType& core) { spawnPowerUp(core, 0.0f); },
         {realRange(0.0, 1.0)}},
        {"power-up drop: chance, then kind",
         {},
         [](coreType&) { testbackend::ScriptRandomInts({powerUp::CANNON}); },
         [](coreType& core) { spawnPowerUp(core, 1.0f); },
         {realRange(0.0, 1.0), intRange(0, 7)}},
        {"power-up kind redrawn while repellers",
         {},
         [](coreType&) {
             // Three scripted values give three expected kind draws: the first two are drawn again
             // and the third ends the loop.
             testbackend::ScriptRandomInts({2, 2, 5});
         },
         [](coreType&) { powerUp::Create(-1); },
         {intRange(0, 7), intRange(0, 7), intRange(0, 7)}},
        {"cheat upgrade",
         {},
         [](coreType& core) {
             // Turns cheat mode on so that the 'P' tap below leads to an upgrade. The scripted
             // value picks its kind.
             core.cheatMode = 1;
             testbackend::ScriptRandomInts({powerUp::HEIGHTBOOST});
         },
         [](coreType&) {
             // The tap alone makes no draw. The frame that follows it is where the single kind
             // draw is expected.
             gameHarness::tapKey('P');
             gameHarness::runFrames(1, 16);
         },
         {intRange(0, 7)}},
        {"quop gun countdown", {}, noPreparation, [](coreType&) { quopType::Create(); }, {intRange(0, 6000)}},
        {"monk gun countdown", {}, noPreparation, [](coreType&) { monkType::Create(); }, {intRange(0, 4000)}},
        {"star gun countdown, then first rest",
         {},
         noPreparation,
         [](coreType&) { starType::Create(); },
         {intRange(0, 6000), intRange(1, 200)}},
        {"shake growing", {}, noPreparation, [](coreType& core) { shakeFrame(core, 100.0, 10); }, {intRange(1, 2)}},
        {"shake decaying", {}, noPreparation, [](coreType& core) { shakeFrame(core, 0.0, -5); }, {intRange(1, 2)}},
        {"scatter particle",
         {},
         noPreparation,
         [](coreType&) { createParticle(particleType::SCATTER); },
         {realRange(-scatterBound, scatterBound), realRange(0.0, 1.0), realRange(-scatterBound, scatterBound),
          realRange(0.0, 1.0)}},
        {"small scatter particle",
         {},
         noPreparation,
         [](coreType&) { createParticle(particleType::SMALLSCATTER); },
         {realRange(-0.5, 0.5), realRange(0.0, 1.0), realRange(-0.5, 0.5), realRange(0.0, 1.0)}},
        {"fast scatter particle",
         {},
         noPreparation,
         [](coreType&) { createParticle(particleType::FASTSCATTER); },
         {realRange(-1.5, 1.5), realRange(0.0, 1.0), realRange(-1.5, 1.5), realRange(0.0, 1.0)}},
        {"heart row gap",
         {},
         noPreparation,
         [](coreType&) { specialType::Create(5)->spawnWallBlocks(); },
         {intRange(0, 6)}},
        {"seeking heart offset",
         {},
         [](coreType&) { testbackend::ScriptRandomInts({0}); },
         [](coreType& core) { seekFrom(core, 135.0); },
         {intRange(-130, 130)}},
        {"seeking heart near the left edge",
         {},
         [](coreType&) { testbackend::ScriptRandomInts({-130}); },
         [](coreType& core) { seekFrom(core, 0.0); },
         {intRange(-130, 130), intRange(10, 60)}},
        {"seeking heart near the right edge",
         {},
         [](coreType&) { testbackend::ScriptRandomInts({130}); },
         [](coreType& core) { seekFrom(core, 300.0 - core.p->width); },
         {intRange(-130, 130), intRange(10, 60)}},
        {"seeking heart's target in a two-player game",
         {"-2p"},
         [](coreType&) {
             // The real draw is scripted as well as the int, because in a two-player game the
             // expected draws start with a real draw before the offset.
             testbackend::ScriptRandomReals({0.75});
             testbackend::ScriptRandomInts({0});
         },
         [](coreType&) { specialType::Create(1)->move(201); },
         {realRange(0.0, 1.0), intRange(-130, 130)}},
        {"monk columns",
         {},
         [](coreType& core) { core.level = 4; },
         [](coreType& core) { core.makeMonkWave(); },
         {intRange(0, 4000), intRange(1, 4), intRange(0, 4000), intRange(1, 4), intRange(0, 4000), intRange(1, 4)}},
        {"monk's side when both shots are loaded",
         {},
         [](coreType& core) { addAlien<monkType>(core, 100.0, 200.0)->lastFired = 0; },
         [](coreType& core) { aliensOf<monkType>(core).front()->move(16); },
         {realRange(0.0, 1.0)}},
        {"star jump target",
         {},
         [](coreType& core) {
             // Setting stillTime to its maximum means the next move ends the rest, and the row
             // expects one target draw in [0, 300].
             auto s = addAlien<starType>(core, 100.0, 200.0);
             s->stillTime = s->maxStillTime;
         },
         [](coreType& core) { aliensOf<starType>(core).front()->move(16); },
         {intRange(0, 300)}},
    };
    // clang-format on
    return table;
}

// Each row gets its own game, so draws and state never carry over from one row to the next.
TEST(RandomRangesTest, EveryDrawAsksForTheGamesBounds)
{
    for (const rangeRow& row : rows()) {
        SCOPED_TRACE(row.name);
        coreType& core = gameHarness::startGame(row.args);
        gameHarness::holdWave();
        row.prepare(core);
        // Recording starts only now, so draws made by startGame, holdWave and prepare stay out of
        // the comparison.
        testbackend::RecordRandomDraws(true);
        row.trigger(core);

        std::vector<std::string> asked;
        for (const RandomDraw& draw : testbackend::RandomDraws()) {
            asked.push_back(rangeText(draw.kind, draw.a, draw.b));
        }
        // The whole ordered list is compared, so a wrong order or an extra or missing draw fails
        // just as a wrong bound does.
        EXPECT_EQ(asked, row.ranges);
    }
}

}  // namespace
