/*
 * Tests specialType, the timed special stage that drops heart shots. Create fixes a stage's
 * patterns, speed factor and spawn period from its number; move advances the stage's time and
 * spawns once each due time has passed, with seeking hearts aimed near a fighter, a big heart down
 * the centre or a row of six hearts with a gap; finished reports and logs once 20000 ms are
 * exceeded. Spawned shots go into core->shotArray up to core->shotFirstEmpty. Frame-level tests
 * check that level 5 starts the stage, that its end moves play to level 6, and that it is kept
 * while the game is lost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "fighter/playerType.h"
#include "gameHarness.h"
#include "play/specialType.h"
#include "shots/shotType.h"

namespace {

using gameHarness::runFrames;

class SpecialTest : public gameHarness::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        gameHarness::holdWave();
    }

    std::vector<std::shared_ptr<shotType>> shotsInPlay() const
    {
        // Shots in play are the prefix of shotArray before shotFirstEmpty.
        return {core->shotArray.begin(), core->shotArray.begin() + core->shotFirstEmpty};
    }

    // The stage times, in frames of frameMs, at which spawns came.
    static std::vector<int> spawnTimes(specialType& stage, int frameMs, int untilMs)
    {
        std::vector<int> times;
        // Stops once time reaches untilMs, so the frame that reaches it is still recorded.
        while (stage.time < untilMs) {
            const int before = stage.spawned;
            stage.move(frameMs);
            // The time recorded is the one after the move, that is, the frame that made the spawn.
            if (stage.spawned != before) times.push_back(stage.time);
        }
        return times;
    }
};

// One row per stage number: its pattern switches, speed factor and spawn period.
struct stageSettings {
    int stage;
    int seeking, centre, wall;
    float speedMulti;
    int spawnPeriod;
};

// Stages 4, 7 and 13 share settings, as do 5, 8 and 14, and 6, 9 and 12.
const stageSettings stageTable[] = {
    {1, 1, 0, 0, 0.92f, 410},  {2, 1, 0, 0, 1.04f, 370}, {3, 1, 0, 0, 1.16f, 330},  {4, 1, 1, 0, 0.75f, 500},
    {5, 0, 0, 1, 0.64f, 1607}, {6, 1, 0, 0, 1.3f, 220},  {7, 1, 1, 0, 0.75f, 500},  {8, 0, 0, 1, 0.64f, 1607},
    {9, 1, 0, 0, 1.3f, 220},   {12, 1, 0, 0, 1.3f, 220}, {13, 1, 1, 0, 0.75f, 500}, {14, 0, 0, 1, 0.64f, 1607},
};

TEST_F(SpecialTest, StageNumberChoosesPatternsSpeedAndPeriod)
{
    for (const stageSettings& e : stageTable) {
        SCOPED_TRACE(e.stage);
        const auto s = specialType::Create(e.stage);
        EXPECT_EQ(s->stage, e.stage);
        // Every stage lasts 20000 ms and has its first spawn due at 200.
        EXPECT_EQ(s->duration, 20000);
        EXPECT_EQ(s->spawnStart, 200);
        EXPECT_EQ(s->time, 0);
        EXPECT_EQ(s->spawned, 0);
        EXPECT_EQ(s->makeSeekingBlocks, e.seeking);
        EXPECT_EQ(s->makeCentreBlocks, e.centre);
        EXPECT_EQ(s->makeWallBlocks, e.wall);
        EXPECT_EQ(s->speedMulti, e.speedMulti);
        EXPECT_EQ(s->spawnPeriod, e.spawnPeriod);
        EXPECT_EQ(s->core, core);
    }
    // The stored factor must be exactly the float that 0.64f rounds to.
    EXPECT_EQ(specialType::Create(5)->speedMulti, 0.63999998569488525f);
}

TEST_F(SpecialTest, SpawnsComeInTheFirstFrameAfterEachDueTime)
{
    struct schedule {
        int stage, frameMs;
        std::vector<int> times;
    };
    // Due times are 200 plus k periods, and a spawn comes in the first frame whose time is past
    // one: stage 6 at 50 ms has due times 200, 420, 640 and 860, giving 250, 450, 650 and 900; 200
    // itself doesn't spawn, and the next due time counts from 420, not from 250, so the schedule
    // never drifts. Stage 5 at 16 ms turns 200, 1807 and 3414 into 208, 1808 and 3424.
    const schedule cases[] = {
        {1, 10, {210, 620, 1030, 1440}},
        {6, 10, {210, 430, 650, 870}},
        {6, 50, {250, 450, 650, 900}},
        {5, 16, {208, 1808, 3424}},
    };
    for (const schedule& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", frames of " << c.frameMs);
        const auto stage = specialType::Create(c.stage);
        EXPECT_EQ(spawnTimes(*stage, c.frameMs, c.times.back()), c.times);
    }

    // Over a whole stage of the longest frames nothing is skipped or doubled.
    const auto fast = specialType::Create(6);
    // Due times 200 + 220k below 20000 are k = 0 to 89.
    EXPECT_EQ(spawnTimes(*fast, 50, 20000).size(), 90u) << "one spawn for each of 200, 420, ..., 19780";
}

TEST_F(SpecialTest, SeekingHeartFallsNearItsTargetAndStaysOffTheEdges)
{
    struct aim {
        double fighterX;  // the fighter is 30 wide: its centre is 15 to the right
        std::vector<int> draws;
        int heartX;
    };
    // The heart's centre is the fighter's centre plus the draw, truncated, and kept if it lies
    // from 10 to 290; left of that a second draw is used as the centre, and right of it the centre
    // is 300 less the second draw (12 gives 288, 60 gives 240).
    const aim cases[] = {
        {135.0, {20}, 170},      {100.7, {-3}, 112},  // 112.7, truncated
        {125.0, {-130}, 10},     {145.0, {130}, 290},
        {0.0, {-10, 37}, 37},                             // 5 is left of the margin: 10 to 60 instead
        {-15.0, {-130, 10}, 10}, {270.0, {10, 12}, 288},  // 295 is right of it: 240 to 290 instead
        {285.0, {130, 60}, 240},
    };
    const auto stage = specialType::Create(1);
    playerType& fighter = *core->p;
    // A fixed width of 30 puts the fighter's centre 15 to the right of x.
    fighter.width = 30;
    for (const aim& c : cases) {
        SCOPED_TRACE(c.fighterX);
        fighter.x = c.fighterX;
        core->shotFirstEmpty = 0;
        testbackend::ScriptRandomInts(c.draws);
        stage->spawnSeekingBlocks(fighter);
        ASSERT_EQ(core->shotFirstEmpty, 1);
        const shotType& heart = *core->shotArray[0];
        EXPECT_EQ(heart.set, shotSet::getSpecialShotSet());
        EXPECT_EQ(heart.x, heart.offCentreX(c.heartX));
        EXPECT_EQ(heart.y, -200.0);
        // Stage 1's factor of 0.92 scales the heart set's speed.
        EXPECT_EQ(heart.speed, shotSet::getSpecialShotSet()->speed * static_cast<double>(0.92f));
    }
}

TEST_F(SpecialTest, OnePlayerGameDrawsNoNumberForTheTarget)
{
    const auto stage = specialType::Create(1);
    testbackend::ScriptRandomReals({0.9});
    testbackend::ScriptRandomInts({0});
    // One move of 201 ms passes the first due time of 200.
    stage->move(201);
    ASSERT_EQ(core->shotFirstEmpty, 1);
    // A draw of 0 puts the heart on player one's centre.
    EXPECT_EQ(core->shotArray[0]->centreX(), core->p->centreX());
    EXPECT_EQ(RandomReal(0.0, 1.0), 0.9) << "the scripted real is still unused";
}

class TwoPlayerSpecialTest : public SpecialTest {
protected:
    std::vector<std::string> args() const override { return {"-2p"}; }
};

TEST_F(TwoPlayerSpecialTest, DrawAboveOneHalfAimsAtPlayerTwoEvenWhenDestroyed)
{
    // Player two starts at x 100, player one at 200: an offset of 0 tells them apart.
    const struct {
        double draw;
        bool playerTwo;
    } cases[] = {{0.5, false}, {0.25, false}, {0.5000001, true}, {0.99, true}};
    // Player two is destroyed, yet remains a possible target.
    core->p2->bLive = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        const auto stage = specialType::Create(2);
        core->shotFirstEmpty = 0;
        testbackend::ScriptRandomReals({c.draw});
        testbackend::ScriptRandomInts({0});
        stage->move(201);
        ASSERT_EQ(core->shotFirstEmpty, 1);
        const playerType& target = c.playerTwo ? *core->p2 : *core->p;
        EXPECT_EQ(core->shotArray[0]->centreX(), static_cast<int>(target.centreX()));
    }
}

TEST_F(SpecialTest, FourthStageAddsABigHeartDownTheCentreAtEverySpawn)
{
    const auto stage = specialType::Create(4);
    testbackend::ScriptRandomInts({0, 0});
    // Period 500 puts due times at 200 and 700, reached at 210 and 710.
    EXPECT_EQ(spawnTimes(*stage, 10, 710), (std::vector<int>{210, 710}));
    // Each spawn adds two shots, the seeking heart and then the big one.
    ASSERT_EQ(core->shotFirstEmpty, 4);
    const double heartSpeed = shotSet::getSpecialShotSet()->speed * 0.75;
    const double bigSpeed = shotSet::getSpecialBigShotSet()->speed * 0.75;
    for (int k = 0; k < 4; k += 2) {
        const shotType& seeking = *core->shotArray[k];
        const shotType& big = *core->shotArray[k + 1];
        EXPECT_EQ(seeking.set, shotSet::getSpecialShotSet());
        EXPECT_EQ(seeking.speed, heartSpeed);
        EXPECT_EQ(big.set, shotSet::getSpecialBigShotSet());
        // The big heart is centred on x 150 and starts at y -200, both hearts scaled by stage 4's
        // 0.75.
        EXPECT_EQ(big.x, big.offCentreX(150.0));
        EXPECT_EQ(big.y, -200.0);
        EXPECT_EQ(big.speed, bigSpeed);
    }
}

TEST_F(SpecialTest, RowOfSixHeartsLeavesTwoNeighbouringPositionsOpen)
{
    // The eight positions run from 0 to 280 in steps of 40; a draw g leaves positions g and g+1
    // open: 0 drops 0 and 40, 3 drops 120 and 160, 6 drops 240 and 280.
    const struct {
        int gap;
        std::vector<int> centres;
    } cases[] = {
        {0, {80, 120, 160, 200, 240, 280}},
        {3, {0, 40, 80, 200, 240, 280}},
        {6, {0, 40, 80, 120, 160, 200}},
    };
    const auto stage = specialType::Create(5);
    const double speed = shotSet::getSpecialShotSet()->speed * static_cast<double>(0.64f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        core->shotFirstEmpty = 0;
        testbackend::ScriptRandomInts({c.gap});
        stage->spawnWallBlocks();
        std::vector<int> centres;
        for (const auto& heart : shotsInPlay()) {
            centres.push_back(static_cast<int>(heart->x - heart->offCentreX(0.0)));
            EXPECT_EQ(heart->set, shotSet::getSpecialShotSet());
            // The row starts at y -50.
            EXPECT_EQ(heart->y, -50.0);
            EXPECT_EQ(heart->speed, speed);
        }
        EXPECT_EQ(centres, c.centres);
    }
}

TEST_F(SpecialTest, EndsOnlyOnceItsTimeExceedsTwentySeconds)
{
    const auto stage = specialType::Create(1);
    stage->time = 20000;
    // Exactly 20000 isn't past the end: finished returns 0 and logs nothing.
    EXPECT_EQ(stage->finished(), 0);
    EXPECT_TRUE(testbackend::DebugLog().empty() || testbackend::DebugLog().back() != "Special stage finished");
    stage->time = 20001;
    // 20001 is past it: finished returns 1 and logs the line.
    EXPECT_EQ(stage->finished(), 1);
    ASSERT_FALSE(testbackend::DebugLog().empty());
    EXPECT_EQ(testbackend::DebugLog().back(), "Special stage finished");
}

TEST_F(SpecialTest, FifthLevelDropsHeartsForTwentySecondsThenTheNextLevelStarts)
{
    // A fighter out of play but on screen: no heart can push it out and lose the game.
    core->p->bLive = 0;
    // Level 4 with no aliens left moves to level 5 in one frame, and level 5 gets stage 1.
    core->level = 4;
    core->alienList->Clear();
    runFrames(1, 16);
    ASSERT_EQ(core->level, 5);
    ASSERT_TRUE(core->special);
    EXPECT_EQ(core->special->stage, 1);
    const auto stage = core->special;

    runFrames(13, 16);  // the stage's time is 208 after the first 13 frames
    EXPECT_EQ(stage->spawned, 1);
    ASSERT_GE(core->shotFirstEmpty, 1);
    // Hearts start at y -200, so a top below that shows the heart already moved in its spawn
    // frame.
    const double heartTop = core->shotArray[0]->y;
    EXPECT_GT(heartTop, -200.0) << "the heart moved in the frame it was spawned";

    runFrames(1250 - 13, 16);  // 20000 ms: not over yet
    EXPECT_EQ(core->level, 5);
    EXPECT_EQ(stage->time, 20000);
    // The next frame brings the time to 20016, past 20000, so level 6 begins and the stage is
    // dropped.
    runFrames(1, 16);
    EXPECT_EQ(core->level, 6);
    EXPECT_EQ(core->special, nullptr);
    EXPECT_GT(core->shotFirstEmpty, 0) << "hearts already falling stay in play";
}

TEST_F(SpecialTest, LostGameKeepsTheStageSpawningPastItsEnd)
{
    core->special = specialType::Create(1);
    const auto stage = core->special;
    // 1000 ms before the stage's end.
    stage->time = 19000;
    core->p->y = 600.0;  // pushed out of the window
    // One frame with the fighter at y 600 loses the game.
    runFrames(1, 16);
    ASSERT_EQ(core->bLost, 1);
    // Past the stage's end, but short of the score table and its file.
    runFrames(125, 16);
    EXPECT_EQ(core->special, stage) << "not dropped while the game is lost";
    EXPECT_EQ(stage->finished(), 1);
    const int spawned = stage->spawned;
    testbackend::ClearDebugLog();
    // Another 50 frames still spawn hearts.
    runFrames(50, 16);
    EXPECT_GT(stage->spawned, spawned);
    // The loop still asks the stage every frame, before it looks at the loss.
    const auto& log = testbackend::DebugLog();
    // finished logs each time it returns 1, so 50 frames give 50 lines.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Special stage finished"), 50);
}

TEST_F(SpecialTest, StageLeftRunningForWeeksStaysFinished)
{
    const auto stage = specialType::Create(1);
    // Adding 50 to 10 below INT_MAX would pass the int's end; the time stops at INT_MAX, and
    // finished still returns 1.
    stage->time = INT_MAX - 10;
    stage->move(50);
    EXPECT_EQ(stage->time, INT_MAX) << "the stage's time ran past the int's end";
    EXPECT_EQ(stage->finished(), 1);
}

}  // namespace
