// The clock may stand anywhere in its 32-bit range: everything timed by it
// must work the same when its readings pass 2^31 (INT_MAX to INT_MIN as an
// int) and 2^32 (-1 to 0).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/snd.h"
#include "fighter/playerType.h"
#include "gameHarness.h"
#include "play/highScores.h"
#include "play/specialType.h"

namespace {

using gameHarness::runFrames;

// The clock's reading `offset` ms from the wrap point (before it when negative).
int clockAt(uint64_t wrapPoint, int64_t offset)
{
    return static_cast<int>(static_cast<uint32_t>(wrapPoint + offset));
}

class ClockWrapTest : public gameHarness::GameTest, public testing::WithParamInterface<uint64_t> {
protected:
    // The loop starts afresh with the clock `ms` before the wrap point.
    void startClockBefore(uint32_t ms)
    {
        testbackend::SetClock(clockAt(GetParam(), -static_cast<int64_t>(ms)));
        core->beginLoop();
    }
};

TEST_P(ClockWrapTest, FramesKeepTheirTimeAcrossTheWrap)
{
    gameHarness::holdWave();
    startClockBefore(500);
    runFrames(4, 16);
    for (int frame = 0; frame < 60; ++frame) {  // 960 ms, through the wrap
        runFrames(1, 16);
        ASSERT_EQ(core->averageFPS, 62) << "frame " << frame << " after the first four";
    }
}

TEST_P(ClockWrapTest, ScoreTableComesThreeSecondsAfterTheLossAndEnterRestarts)
{
    gameHarness::holdWave();
    for (uint32_t lostBefore : {1000u, 4000u}) {  // the delay's end past the wrap, or the loss itself before it
        SCOPED_TRACE(lostBefore);
        startClockBefore(lostBefore);
        core->p->y = 600.0;  // out of the window: lost in the next frame
        runFrames(1, 0);
        ASSERT_EQ(core->bLost, 1);
        const int lostTick = core->lostTick;

        // Each frame looks at the previous frame's reading.
        runFrames(1, 3000);
        runFrames(1, 1);
        EXPECT_FALSE(core->scoreTable) << "shown at exactly 3000 ms";
        runFrames(1, 0);
        ASSERT_TRUE(core->scoreTable) << "not shown after 3001 ms";
        EXPECT_EQ(static_cast<uint32_t>(core->tick) - static_cast<uint32_t>(lostTick), 3001u);

        gameHarness::runFramesHolding({KEY_ENTER}, 1, 16);
        EXPECT_EQ(core->bLost, 0) << "Enter did not restart";
        EXPECT_FALSE(core->scoreTable);
        gameHarness::holdWave();
    }
}

TEST_P(ClockWrapTest, HitSoundWindowSpansTheWrap)
{
    // The run's first hit, then t + 50 and t + 100, and 89 and 90 ms after that.
    const struct {
        int offset;  // from the wrap point
        bool heard;
    } requests[] = {{-50, true}, {0, false}, {50, true}, {139, false}, {140, true}};
    int lastHeard = snd::lastDamageTime;
    for (const auto& request : requests) {
        const int reading = clockAt(GetParam(), request.offset);
        SCOPED_TRACE(reading);
        testbackend::SetClock(reading);
        snd::playPlayerDamage(core->p->hitSound);
        if (request.heard) lastHeard = reading;
        EXPECT_EQ(snd::lastDamageTime, lastHeard);
    }
}

TEST_P(ClockWrapTest, SpecialStageLastsTwentySecondsAcrossTheWrap)
{
    core->p->bLive = 0;  // on screen but out of play: nothing loses the game
    core->level = 4;
    core->alienList->Clear();
    startClockBefore(10000);
    runFrames(1, 20);
    ASSERT_EQ(core->level, 5);
    ASSERT_TRUE(core->special);
    runFrames(1000, 20);  // 20000 ms of stage time
    EXPECT_EQ(core->level, 5);
    runFrames(1, 20);
    EXPECT_EQ(core->level, 6);
}

TEST_P(ClockWrapTest, CannonWarmsFiresAndCoolsAcrossTheWrap)
{
    gameHarness::holdWave();
    playerType& fighter = *core->p;
    fighter.bCannon = 1;
    fighter.cannonTime = playerType::cannonTimeBoost;
    startClockBefore(600);
    gameHarness::runFramesHolding({KEY_UP}, 1, 20);
    runFrames(23, 20);
    EXPECT_LT(fighter.cannonWarmth, 500.0f);
    runFrames(1, 20);
    EXPECT_EQ(fighter.cannonWarmth, 500.0f) << "in the 25th frame";
    runFrames(30, 20);
    EXPECT_GT(fighter.cannonWarmth, 0.0f);
    runFrames(1, 20);
    EXPECT_EQ(fighter.cannonWarmth, 0.0f) << "in the 56th frame";
    EXPECT_EQ(fighter.cannonTime, playerType::cannonTimeBoost - 620);
}

INSTANTIATE_TEST_SUITE_P(WrapPoints, ClockWrapTest, testing::Values(uint64_t{1} << 31, uint64_t{1} << 32),
                         [](const testing::TestParamInfo<uint64_t>& paramInfo) {
                             return paramInfo.param == (uint64_t{1} << 31) ? std::string("At2To31")
                                                                           : std::string("At2To32");
                         });

}  // namespace
