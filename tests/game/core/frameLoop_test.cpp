/*
 * Drives the game core frame by frame through the harness and checks what each frame does: the
 * frame-rate governor and its display, kill counts, loss and restart rules, choice of the lowest
 * alien, removal of dead aliens and shots, screen shake, power-up chance, cheat keys and loop
 * exit. runFrames advances the backend clock by the given milliseconds for each frame, so every
 * expected value follows from the frame lengths fed in. Tests share the core pointer and backend
 * state such as draw-call recording, the debug log and scripted random ints, which tests switch
 * off or clear when done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "aliens/enemyType.h"
#include "fighter/playerType.h"
#include "gameHarness.h"
#include "play/messageType.h"
#include "play/specialType.h"
#include "shots/shotType.h"

namespace {

using gameHarness::runFrames;

// Matches exact text only; a message counts as long as it is still in the list, whatever its
// alpha.
bool hasMessage(const coreType& core, const std::string& text)
{
    for (const auto& message : *core.messageList) {
        if (message->text == text) return true;
    }
    return false;
}

// The debug log keeps growing across frames, so the count covers every frame run so far in the
// test; this lets a test check that a line was logged exactly once.
int logCount(const std::string& text)
{
    const auto& log = testbackend::DebugLog();
    return static_cast<int>(std::count(log.begin(), log.end(), text));
}

// Kills itself in its own move, as an alien hit by a shot does.
class dyingAlien : public enemyType {
public:
    // Clearing bLive inside move makes the alien die during the movement pass, after that frame
    // has already counted it as live.
    int move(int) override
    {
        bLive = 0;
        return 0;
    }
};

class FrameLoopTest : public gameHarness::GameTest {
protected:
    // The base setup starts the game first, so holdWave acts on the started core.
    void SetUp() override
    {
        GameTest::SetUp();
        gameHarness::holdWave();
    }
};

// One governor row: the frame length fed in, then the averageFPS and fpsAlertLevel expected after
// that frame.
struct governorStep {
    int frameTime;
    int average;
    int level;
};

// The average covers the four frames before this one; the first frame's 0 ms counts as a rate of 1000.
const governorStep governorSteps[] = {
    {0, 0, 3},    {16, 250, 0}, {16, 265, 0}, {16, 281, 0}, {16, 296, 0}, {17, 62, 0}, {50, 61, 0}, {50, 50, 1},
    {120, 40, 2}, {50, 29, 3},  {16, 20, 3},  {16, 30, 2},  {16, 41, 2},  {16, 51, 1}, {16, 62, 0},
};

// Traced: the second row's 250 is the first frame's 1000 over four slots, (1000+0+0+0)/4; the
// third adds 1000/16 truncated to 62, so (1000+62)/4 = 265. Levels in the rows: 62 and 61 give 0,
// 50 and 51 give 1, 40, 41 and 30 give 2, 29 and 20 give 3.
TEST_F(FrameLoopTest, GovernorAveragesThePreviousFourFrames)
{
    // One drain per alert level, indexed by the level; EXPECT_EQ on doubles means each must match
    // particleDrain bit for bit.
    const double drains[] = {0.00030000001424923539, 0.00090000004274770617, 0.0027000001282431185,
                             0.0060000002849847078};
    for (const governorStep& step : governorSteps) {
        SCOPED_TRACE(step.frameTime);
        runFrames(1, step.frameTime);
        EXPECT_EQ(core->averageFPS, step.average);
        EXPECT_EQ(core->fpsAlertLevel, step.level);
        EXPECT_EQ(core->particleDrain, drains[step.level]);
    }
    // Nine frames of 16, one of 17, three of 50 and one of 120 sum to 431; the first frame's 0 ms
    // adds nothing, although the governor counted it as a rate of 1000.
    EXPECT_EQ(core->tick, 16 * 9 + 17 + 50 * 3 + 120) << "tick keeps the real reading";
}

TEST_F(FrameLoopTest, FrameRateDisplayShowsTheAverageAndTheCutBack)
{
    // Recording is shared backend state, so it is switched off again at the end of the test.
    testbackend::RecordDrawCalls(true);
    gameHarness::tapKey('F');
    runFrames(1, 0);
    const auto& calls = testbackend::DrawCalls();
    // Finds text drawn at an exact position; "(none)" means nothing was drawn there in the
    // recorded frames.
    auto textAt = [&](float x, float y) -> std::string {
        for (const auto& call : calls) {
            if (call.kind == testbackend::DrawCall::Text && call.x == x && call.y == y) return call.text;
        }
        return "(none)";
    };
    // The first frame sits at level 3 with an average of 0, so it shows 0 with "- min effects" and
    // logs the drop once.
    EXPECT_EQ(textAt(10, 450), "0");
    EXPECT_EQ(textAt(30, 450), "- min effects");
    EXPECT_EQ(logCount("FPS drop to 0"), 1);

    testbackend::ClearDrawCalls();
    runFrames(1, 16);
    EXPECT_EQ(textAt(10, 450), "250");
    // At level 0 no cut-back label is drawn beside the average.
    EXPECT_EQ(textAt(30, 450), "(none)");

    // Four 19 ms frames sample 52 each: an average of 52 is alert level 1.
    runFrames(4, 19);
    testbackend::ClearDrawCalls();
    runFrames(1, 19);
    ASSERT_EQ(core->fpsAlertLevel, 1);
    EXPECT_EQ(textAt(10, 450), "52");
    EXPECT_EQ(textAt(30, 450), "- low effects");
    EXPECT_EQ(logCount("FPS drop to 52"), 1);

    // A second F tap hides the display, so nothing is drawn where the average was.
    gameHarness::tapKey('F');
    testbackend::ClearDrawCalls();
    runFrames(1, 16);
    EXPECT_EQ(textAt(10, 450), "(none)");
    testbackend::RecordDrawCalls(false);
}

// Player two's count is drawn first, at (10, 470) in black, and player one's at x 200 in white;
// the colour is checked by summing the channels.
TEST_F(FrameLoopTest, KillCountsInTwoPlayerGames)
{
    gameHarness::startGame({"-2p"});
    core = gameCore.get();
    gameHarness::holdWave();
    core->p->kills = 3;
    core->p2->kills = 11;
    testbackend::RecordDrawCalls(true);
    runFrames(1, 16);
    std::vector<testbackend::DrawCall> texts;
    for (const auto& call : testbackend::DrawCalls()) {
        if (call.kind == testbackend::DrawCall::Text && call.text.rfind("Kills: ", 0) == 0) texts.push_back(call);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Kills: 11");
    EXPECT_EQ(texts[0].x, 10);
    EXPECT_EQ(texts[0].y, 470);
    EXPECT_EQ(texts[0].r + texts[0].g + texts[0].b, 0);
    EXPECT_EQ(texts[1].text, "Kills: 3");
    EXPECT_EQ(texts[1].x, 200);
    EXPECT_EQ(texts[1].r + texts[1].g + texts[1].b, 3 * 255);
    testbackend::RecordDrawCalls(false);
}

TEST_F(FrameLoopTest, OnePlayerOffScreenLosesAtOnceAndOnlyOnce)
{
    runFrames(1, 16);
    // A y of 501 is below the window; the next frame destroys the fighter and ends the one-player
    // game.
    core->p->y = 501.0;
    runFrames(1, 16);
    EXPECT_EQ(core->p->bLive, 0);
    EXPECT_EQ(core->bLost, 1);
    EXPECT_EQ(core->lostTick, core->tick);
    EXPECT_TRUE(hasMessage(*core, "You are destroyed!"));

    // A later cause is not reported, and no new level starts.
    const int lostTick = core->lostTick;
    const int level = core->level;
    // An alien at y 600 would lose a running game, but after the loss it moves neither lostTick
    // nor adds its message, and clearing every alien afterwards starts no new level.
    gameHarness::addStillAlien(100, 600);
    runFrames(3, 16);
    EXPECT_EQ(core->lostTick, lostTick);
    EXPECT_FALSE(hasMessage(*core, "Aliens got past you!"));
    core->alienList->Clear();
    runFrames(3, 16);
    EXPECT_EQ(core->level, level);
}

TEST_F(FrameLoopTest, TwoPlayersLoseOnlyWhenBothFightersAreGone)
{
    // Starting a two-player game replaces the core, so the pointer is read again and the wave held
    // again.
    gameHarness::startGame({"-2p"});
    core = gameCore.get();
    gameHarness::holdWave();
    core->p->y = 600.0;
    runFrames(2, 16);
    EXPECT_EQ(core->p->bLive, 0);
    EXPECT_EQ(core->bLost, 0);
    core->p2->y = 600.0;
    runFrames(1, 16);
    EXPECT_EQ(core->bLost, 1);
    EXPECT_TRUE(hasMessage(*core, "You both are destroyed!"));
    EXPECT_FALSE(hasMessage(*core, "You are destroyed!"));
}

TEST_F(FrameLoopTest, AlienLosesTheGameOnlyWithItsTopBelowTheWindow)
{
    const auto alien = gameHarness::holdWave();
    // At x 40 the alien's centre reads 45; at y 500.0 its top is still inside the window, while
    // 500.5 is past it and loses.
    alien->x = 40;
    alien->y = 500.0;
    runFrames(1, 16);
    EXPECT_EQ(core->bLost, 0);
    EXPECT_EQ(core->lowestEnemyCentreX, 45);
    alien->y = 500.5;
    runFrames(1, 16);
    EXPECT_EQ(core->bLost, 1);
    EXPECT_TRUE(hasMessage(*core, "Aliens got past you!"));
}

TEST_F(FrameLoopTest, LowestAlienIsTheFirstOfEqualBottoms)
{
    // Two aliens share the bottom at y 100; the first in the list, whose centre is 5, wins over
    // the one added at x 200, and the higher alien at y 50 is not chosen.
    gameHarness::holdWave()->y = 100;
    gameHarness::addStillAlien(200, 100);
    gameHarness::addStillAlien(100, 50);
    runFrames(1, 16);
    EXPECT_EQ(core->lowestEnemyCentreX, 5);
    core->alienList->Clear();
    runFrames(1, 16);
    // With no alien in the list the value falls back to 150.
    EXPECT_EQ(core->lowestEnemyCentreX, 150) << "no alien at all";
}

TEST_F(FrameLoopTest, LowestAlienIsChosenByItsBottomEdgeAndItsTopDecidesTheLoss)
{
    // A tall alien reaching lower than a short one past the window is the
    // lowest, and its own top is still inside.
    const auto tall = gameHarness::holdWave();
    tall->x = 20;
    tall->y = 495.0;
    // Height 100 puts this alien's bottom at 595, below the other's, so it is chosen, and only its
    // own top at 495 is tested for the loss, not the other alien's 501.
    tall->height = 100;
    gameHarness::addStillAlien(200, 501.0);
    runFrames(1, 16);
    EXPECT_EQ(core->lowestEnemyCentreX, 25);
    EXPECT_EQ(core->bLost, 0) << "the lowest alien's top is not past the window";
}

// The list holds the held wave's alien plus the dead one: 2 while alert level 1 keeps dead aliens,
// 1 once level 0 lets the pass drop it.
TEST_F(FrameLoopTest, DeadAliensLeaveTheListOnlyAtAlertLevelZero)
{
    const auto dead = gameHarness::addStillAlien(50, 50);
    dead->bLive = 0;
    core->fpsAlertLevel = 1;
    runFrames(1, 16);
    EXPECT_EQ(core->alienList->Count(), 2);
    core->fpsAlertLevel = 0;
    runFrames(1, 16);
    EXPECT_EQ(core->alienList->Count(), 1);
}

TEST_F(FrameLoopTest, WaveKilledInItsOwnMoveEndsTheLevelNextFrame)
{
    core->alienList->Clear();
    core->alienList->AddLast(std::make_shared<dyingAlien>());
    // AddLast puts the alien in the emptied list, which makes it the first element, so begin()
    // marks that same alien live.
    core->alienList->begin()->get()->bLive = 1;
    const int level = core->level;
    runFrames(1, 16);
    EXPECT_EQ(core->level, level) << "counted as live in the frame it dies";
    runFrames(1, 16);
    EXPECT_EQ(core->level, level + 1);
}

TEST_F(FrameLoopTest, SpecialStageDecidesTheLevelWhileItRuns)
{
    core->alienList->Clear();
    // While the stage runs, an empty alien list does not end the level; once time exceeds duration
    // the stage ends the level even with a live alien, and special becomes null.
    core->special = specialType::Create(1);
    const int level = core->level;
    runFrames(3, 16);
    EXPECT_EQ(core->level, level) << "killing every alien does not end a running stage";

    gameHarness::addStillAlien(50, 50);
    core->special->time = core->special->duration + 1;
    runFrames(1, 16);
    EXPECT_EQ(core->level, level + 1);
    EXPECT_EQ(core->special, nullptr);
}

TEST_F(FrameLoopTest, RestartAfterThreeSecondsIsPlayedAsA50msFrame)
{
    // A 17 ms frame with the fighter below the window ends the game; Enter is then held through
    // the whole wait.
    core->p->y = 600.0;
    runFrames(1, 17);
    ASSERT_EQ(core->bLost, 1);
    const int lostTick = core->lostTick;

    testbackend::PressKey(KEY_ENTER);
    // The prompt comes with the first frame after the 3000 ms, judged by the previous frame's tick.
    while (core->tick <= lostTick + 3000) {
        runFrames(1, 17);
        EXPECT_EQ(core->bLost, 1);
        EXPECT_EQ(logCount("Press Enter to restart"), 0);
    }
    // Enter held during the wait changed nothing: bLost stayed 1 and no prompt was logged.
    testbackend::ReleaseKey(KEY_ENTER);
    runFrames(1, 17);
    EXPECT_EQ(logCount("Press Enter to restart"), 1);
    EXPECT_TRUE(hasMessage(*core, "Press Enter to restart"));
    ASSERT_TRUE(core->scoreTable);
    // After the prompt appears, five more frames do not log it again, and across 400 frames it
    // keeps alpha 1.0 while the game waits.
    runFrames(5, 17);
    EXPECT_EQ(logCount("Press Enter to restart"), 1) << "once per lost game";
    runFrames(400, 17);
    for (const auto& message : *core->messageList) {
        if (message->text == "Press Enter to restart") {
            EXPECT_EQ(message->alpha, 1.0f) << "the prompt never fades";
        }
    }
    EXPECT_TRUE(hasMessage(*core, "Press Enter to restart"));
    EXPECT_EQ(core->bLost, 1) << "waits for Enter or R";

    // R restarts as Enter does: bLost is cleared, the score table released and the prompt removed.
    testbackend::PressKey('R');
    runFrames(1, 17);
    testbackend::ReleaseKey('R');
    EXPECT_EQ(core->bLost, 0);
    EXPECT_EQ(core->scoreTable, nullptr);
    EXPECT_FALSE(hasMessage(*core, "Press Enter to restart"));
    // The restart frame counts as 50 ms, and 1000/50 gives the sample of 20; that sample keeps the
    // alert level at 2 for four frames, until it leaves the four-frame window and the level drops
    // to 0.
    EXPECT_EQ(core->fpsSamples[core->fpsIndex], 20) << "the restart frame measures from tick 0";

    gameHarness::holdWave();
    for (int frame = 0; frame < 4; ++frame) {
        runFrames(1, 17);
        EXPECT_EQ(core->fpsAlertLevel, 2) << "frame " << frame;
    }
    runFrames(1, 17);
    EXPECT_EQ(core->fpsAlertLevel, 0);
}

TEST_F(FrameLoopTest, RestartDelayHoldsAcrossTheClocksWrap)
{
    // Lost 1000 ms before the signed 32-bit clock wraps; frames of 20 ms.
    testbackend::SetClock(std::numeric_limits<int>::max() - 1000 - 20);
    runFrames(1, 20);
    core->p->y = 600.0;
    runFrames(1, 20);
    ASSERT_EQ(core->bLost, 1);
    // The 152nd frame after the loss is the first whose previous tick lies past the 3000 ms.
    runFrames(151, 20);
    EXPECT_FALSE(core->scoreTable) << "the table came before 3000 ms had passed";
    runFrames(1, 20);
    EXPECT_TRUE(core->scoreTable) << "the table did not come once 3000 ms had passed";
}

TEST_F(FrameLoopTest, EnterHeldWhenTheTableAppearsRestartsInThatFrame)
{
    core->p->y = 600.0;
    runFrames(1, 17);
    const int lostTick = core->lostTick;
    testbackend::PressKey(KEY_ENTER);
    while (core->bLost == 1) runFrames(1, 17);
    testbackend::ReleaseKey(KEY_ENTER);
    EXPECT_EQ(logCount("Press Enter to restart"), 1);
    // The held Enter restarts in the frame the table appears, the prompt is still logged once, and
    // restartPromptShown is reset for the next loss.
    EXPECT_EQ(core->restartPromptShown, 0);
    // The restart came with the first frame whose previous tick was past the 3000 ms.
    EXPECT_GT(MillisecondClock() - 17, lostTick + 3000);
    EXPECT_LE(MillisecondClock() - 17, lostTick + 3017);
}

// One shake scenario: the player's starting shake, the starting offset, the random ints the frames
// draw in order, and the offset expected after each 20 ms frame.
struct shakeCase {
    const char* name;
    double shake;
    int startOffset;
    std::vector<int> draws;
    std::vector<int> offsets;
};

const shakeCase shakeCases[] = {
    // 13 drains by 6.0000002 per 20 ms frame: two frames of swing, then decay.
    {"swing then decay", 13.0, 0, {2, 1, 2, 2, 2, 2, 2, 2, 2, 1}, {10, -12, 13, -11, 9, -7, 5, -3, 1, 1, 0, 0}},
    {"growth stops at 77", 1000.0, 74, {2, 2, 2, 1}, {-76, 77, -77, 76}},
    {"decay from a negative offset", 0.0, -4, {1, 2, 1}, {3, -1, 0}},
};

TEST_F(FrameLoopTest, ScreenShakeSwingsAndDecays)
{
    for (const shakeCase& c : shakeCases) {
        SCOPED_TRACE(c.name);
        // Every case runs on the same core, so shake and offset are set anew, and the script is
        // cleared afterwards so leftover draws cannot reach the next case.
        core->p->shake = c.shake;
        core->shakeOffset = c.startOffset;
        testbackend::ScriptRandomInts(c.draws);
        for (int expected : c.offsets) {
            runFrames(1, 20);
            EXPECT_EQ(core->shakeOffset, expected);
        }
        testbackend::ClearRandomScripts();
    }
}

TEST_F(FrameLoopTest, ShakeDrainsBySinglePrecisionPointThree)
{
    core->p->shake = 100.0;
    runFrames(1, 20);
    // The drain is the single-precision 0.3f widened to double times 20 ms, so a double 0.3 would
    // not give an equal result.
    EXPECT_EQ(core->p->shake, 100.0 - static_cast<double>(0.3f) * 20);
}

// Player two's 5 is moved into player one's 1 before the drain: 6 minus 0.3f times 10, with player
// two left at 0.
TEST_F(FrameLoopTest, PlayerTwosShakeMovesIntoPlayerOnes)
{
    gameHarness::startGame({"-2p"});
    core = gameCore.get();
    gameHarness::holdWave();
    core->p->shake = 1.0;
    core->p2->shake = 5.0;
    runFrames(1, 10);
    EXPECT_EQ(core->p2->shake, 0.0);
    EXPECT_EQ(core->p->shake, 6.0 - static_cast<double>(0.3f) * 10);
    EXPECT_EQ(core->shakeOffset, 10);

    // A destroyed player two's shake still moves the screen.
    core->p2->y = 600.0;
    runFrames(1, 10);
    ASSERT_EQ(core->p2->bLive, 0);
    // Player two is destroyed now, yet its shake is still moved into player one's.
    core->p->shake = 0.0;
    core->p2->shake = 4.0;
    runFrames(1, 10);
    EXPECT_EQ(core->p2->shake, 0.0);
    EXPECT_EQ(core->p->shake, 4.0 - static_cast<double>(0.3f) * 10);
}

struct chanceCase {
    bool twoPlayers;
    int level;
    int anyBonus;
    float chance;
};

// Two players always get 0.07, whatever the level or bonus; one player gets 0.07 up to level 15
// and 0.1 from 16, and any bonus halves these to 0.035 and 0.05, at level -3 as well.
const chanceCase chanceCases[] = {
    {true, 1, 0, 0.07f},    {true, 30, 5, 0.07f},  {false, 15, 0, 0.07f},  {false, 16, 0, 0.1f},
    {false, 15, 1, 0.035f}, {false, 16, 2, 0.05f}, {false, -3, 1, 0.035f},
};

// A plain TEST: each case starts its own game through the harness and works on the core that call
// returns.
TEST(FrameLoopChance, PowerUpChanceFollowsPlayersLevelAndBonus)
{
    for (const chanceCase& c : chanceCases) {
        SCOPED_TRACE(testing::Message() << c.twoPlayers << " " << c.level << " " << c.anyBonus);
        coreType& core =
            gameHarness::startGame(c.twoPlayers ? std::vector<std::string>{"-2p"} : std::vector<std::string>{});
        gameHarness::holdWave();
        core.level = c.level;
        core.p->anyBonus = c.anyBonus;
        runFrames(1, 16);
        // Both sides are floats compared exactly, so the chance must be the same single-precision
        // value.
        EXPECT_EQ(core.powerUpChance, c.chance);
    }
}

TEST_F(FrameLoopTest, CheatChordTogglesAndReleasesEveryKey)
{
    // A press of L made before Q is held still counts once Q is held.
    gameHarness::tapKey('L');
    runFrames(1, 16);
    EXPECT_EQ(core->cheatMode, 0);
    // With Q held, the L pressed earlier turns cheat mode on; the chord then releases every key,
    // and F's press is dropped with them, so showFPS stays 0.
    testbackend::PressKey('Q');
    testbackend::PressKey('F');
    runFrames(1, 16);
    EXPECT_EQ(core->cheatMode, 1);
    EXPECT_EQ(IsKeyHeld('Q'), 0) << "every key is released";
    EXPECT_EQ(core->showFPS, 0) << "the F press went with them";

    // Holding Q and tapping L again toggles cheat mode back off.
    testbackend::PressKey('Q');
    gameHarness::tapKey('L');
    runFrames(1, 16);
    EXPECT_EQ(core->cheatMode, 0);
}

TEST_F(FrameLoopTest, CheatCommandsActOnlyInCheatMode)
{
    // Outside cheat mode a held digit leaves the level alone, and O drops no shot.
    testbackend::PressKey('3');
    testbackend::PressKey('O');
    runFrames(1, 16);
    EXPECT_EQ(core->level, 1);
    EXPECT_EQ(core->shotFirstEmpty, 0);
    testbackend::ReleaseKey('3');
    testbackend::ReleaseKey('O');

    core->cheatMode = 1;
    gameHarness::holdWave();
    gameHarness::runFramesHolding({'3'}, 1, 16);
    EXPECT_EQ(core->level, 6) << "level 5 is set and ends in the same frame";
    gameHarness::runFramesHolding({'9'}, 1, 16);
    EXPECT_EQ(core->level, 25);
    gameHarness::runFramesHolding({'7', '2'}, 1, 16);
    EXPECT_EQ(core->level, 14) << "of two digits held, the higher one's level 13 is set";

    gameHarness::holdWave();
    core->level = 1;
    // Minus lowers the level by one, even below 1, and releases its key.
    testbackend::PressKey(KEY_MINUS);
    runFrames(1, 16);
    EXPECT_EQ(core->level, 0) << "no lower bound";
    EXPECT_EQ(IsKeyHeld(KEY_MINUS), 0);

    gameHarness::holdWave();
    // Equals raises the level by one and releases every held key, Left included.
    testbackend::PressKey(KEY_EQUALS);
    testbackend::PressKey(KEY_LEFT);
    runFrames(1, 16);
    EXPECT_EQ(core->level, 1);
    EXPECT_EQ(IsKeyHeld(KEY_EQUALS), 0) << "every key is released";
    EXPECT_EQ(IsKeyHeld(KEY_LEFT), 0);

    gameHarness::holdWave();
    // O held for two frames drops one shot in each.
    testbackend::PressKey('O');
    runFrames(2, 16);
    testbackend::ReleaseKey('O');
    EXPECT_EQ(core->shotFirstEmpty, 2) << "one dropped shot per frame";

    // With a scripted random int of 3, the P tap adds one to player one's anyBonus.
    testbackend::ScriptRandomInts({3});
    gameHarness::tapKey('P');
    const int bonus = core->p->anyBonus;
    runFrames(1, 16);
    EXPECT_EQ(core->p->anyBonus, bonus + 1);

    // I hands player one to the computer for good: holding or pressing it again changes nothing.
    gameHarness::holdWave();
    for (int press = 0; press < 2; ++press) {
        gameHarness::runFramesHolding({'I'}, 3, 16);
        EXPECT_EQ(core->p->bAI, 1) << "press " << press;
        runFrames(1, 16);
        EXPECT_EQ(core->p->bAI, 1) << "press " << press;
    }
}

// Ten shots move up at 0.1 per ms, so a 10 ms frame takes each to y 99. At alert level 0 the dead
// shot in slot 3 is replaced by the shot from slot 9, slot 9 is emptied, the count falls to 9, and
// the shot that moved down was moved only once in the pass.
TEST_F(FrameLoopTest, DeadShotLeavesThePoolByTheLastMovingIn)
{
    for (int i = 0; i < 10; ++i) {
        auto shot = std::make_shared<shotType>();
        shot->bLive = 1;
        shot->x = 10.0 * i;
        shot->y = 100.0;
        shot->speed = -0.1;
        core->addShot(shot);
    }
    const auto last = core->shotArray[9];
    core->shotArray[3]->bLive = 0;
    core->fpsAlertLevel = 0;
    runFrames(1, 10);
    EXPECT_EQ(core->shotFirstEmpty, 9);
    EXPECT_EQ(core->shotArray[9], nullptr);
    EXPECT_EQ(last->y, 99.0) << "moved once in the pass";
    for (int i = 0; i < 9; ++i) EXPECT_EQ(core->shotArray[i]->y, 99.0);
}

// At alert level 1 dead shots are not dropped, so all four shots stay in the pool and
// shotFirstEmpty stays 4.
TEST_F(FrameLoopTest, DeadShotsStayWhileTheFrameRateIsLow)
{
    for (int i = 0; i < 4; ++i) {
        auto shot = std::make_shared<shotType>();
        shot->bLive = i % 2;
        shot->y = 100.0 + i;
        core->addShot(shot);
    }
    core->fpsAlertLevel = 1;
    runFrames(1, 10);
    ASSERT_EQ(core->shotFirstEmpty, 4);
    EXPECT_EQ(core->shotArray[0]->y, -51.0);
    EXPECT_EQ(core->shotArray[1]->y, -51.0);
    EXPECT_EQ(core->shotArray[2]->y, 101.0);
    EXPECT_EQ(core->shotArray[3]->y, 103.0);
}

TEST_F(FrameLoopTest, LoopEndsOnEscOrACloseRequest)
{
    // A close request makes loopShouldRun return false once; the next call returns true again.
    EXPECT_TRUE(core->loopShouldRun());
    testbackend::RequestClose();
    EXPECT_FALSE(core->loopShouldRun());
    EXPECT_TRUE(core->loopShouldRun()) << "a close request is reported once";

    // With Esc held, gameLoop returns without presenting a frame and logs "Exited loop" once.
    testbackend::PressKey(KEY_ESCAPE);
    const int presented = testbackend::PresentedFrames();
    core->gameLoop();
    EXPECT_EQ(testbackend::PresentedFrames(), presented);
    EXPECT_EQ(logCount("Exited loop"), 1);
}

}  // namespace
