/*
 * Checks how makeWave builds each level. It covers planWave's group list and special flag, the
 * groups built into the enemy list in that order, the messages shown, the quop counts per starting
 * row, the monk and star counts, maxBeams and the beam objects. The Level and Crowd tables hold
 * the expected values per level. build resets the core's lists before each makeWave, so one
 * fixture serves every level in turn. Further tests pin message rows, quop start places and
 * speeds, the minus cheat that takes level 1 down to 0, and the two-player key messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aliens/alienFixture.h"
#include "aliens/alienKinds.h"
#include "aliens/monkType.h"
#include "aliens/starType.h"
#include "core/waves.h"
#include "play/messageType.h"
#include "play/specialType.h"

namespace {

// Expected plan and build for one level; top, left and right count the quops whose row is -1, 2
// and 1.
struct Level {
    int level;
    const char* groups;  // the builders in order: Q quops, M monks, S stars
    // The expected bSpecial; nonzero also means a special stage object must exist after the build.
    int special;
    int top, left, right;  // the quop group
    int maxBeams;          // 99: left as it was
};

// The first thirty levels, level 0 of the cheat keys, and later levels by the remainder of level / 7.
const Level levels[] = {
    {0, "Q", 0, 2, 2, 1, 0},    {1, "Q", 0, 3, 2, 2, -1},   {2, "Q", 0, 4, 3, 2, 0},     {3, "Q", 0, 5, 3, 3, 0},
    {4, "M", 0, 0, 0, 0, 99},   {5, "", 1, 0, 0, 0, 99},    {6, "M", 0, 0, 0, 0, 99},    {7, "Q", 0, 7, 5, 4, 1},
    {8, "M", 0, 0, 0, 0, 99},   {9, "S", 0, 0, 0, 0, 99},   {10, "", 1, 0, 0, 0, 99},    {11, "S", 0, 0, 0, 0, 99},
    {12, "QM", 0, 8, 7, 5, 3},  {13, "MS", 0, 0, 0, 0, 99}, {14, "QM", 0, 9, 7, 5, 3},   {15, "", 1, 0, 0, 0, 99},
    {16, "QM", 0, 10, 7, 5, 3}, {17, "MS", 0, 0, 0, 0, 99}, {18, "QM", 0, 11, 7, 5, 3},  {19, "MS", 0, 0, 0, 0, 99},
    {20, "", 1, 0, 0, 0, 99},   {21, "Q", 0, 12, 7, 5, 3},  {22, "MQ", 0, 13, 7, 5, 3},  {23, "S", 0, 0, 0, 0, 99},
    {24, "QM", 0, 14, 7, 5, 3}, {25, "M", 1, 0, 0, 0, 99},  {26, "MS", 0, 0, 0, 0, 99},  {27, "MSQ", 0, 15, 7, 5, 3},
    {28, "Q", 0, 16, 7, 5, 3},  {29, "MQ", 0, 16, 7, 5, 3}, {30, "", 1, 0, 0, 0, 99},    {31, "QM", 0, 17, 7, 5, 3},
    {32, "QS", 0, 18, 7, 5, 3}, {33, "MS", 0, 0, 0, 0, 99}, {34, "MSQ", 0, 19, 7, 5, 3}, {35, "M", 1, 0, 0, 0, 99},
    {36, "MQ", 0, 20, 7, 5, 3}, {37, "S", 0, 0, 0, 0, 99},  {39, "QS", 0, 21, 7, 5, 3},  {40, "", 1, 0, 0, 0, 99},
    {42, "Q", 0, 23, 7, 5, 3},  {45, "M", 1, 0, 0, 0, 99},
};

// The monk and star groups of the same levels.
struct Crowd {
    int level;
    int monks, stars;
};
// A level missing from this table expects no monks and no stars.
const Crowd crowds[] = {
    {4, 3, 0},   {6, 4, 0},    {8, 4, 0},   {9, 0, 7},   {11, 0, 7},  {12, 5, 0},  {13, 5, 7},
    {14, 6, 0},  {16, 6, 0},   {17, 6, 8},  {18, 6, 0},  {19, 7, 8},  {22, 7, 0},  {23, 0, 9},
    {24, 8, 0},  {25, 8, 0},   {26, 8, 10}, {27, 8, 10}, {29, 9, 0},  {31, 9, 0},  {32, 0, 11},
    {33, 9, 11}, {34, 10, 11}, {35, 10, 0}, {36, 10, 0}, {37, 0, 12}, {39, 0, 12}, {45, 12, 0},
};

// One letter per planned group; any group that is neither quop nor monk counts as S.
std::string groupLetters(const wavePlan& plan)
{
    std::string letters;
    for (int i = 0; i < plan.count; ++i) {
        letters += plan.groups[i] == alienGroup::quop ? 'Q' : plan.groups[i] == alienGroup::monk ? 'M' : 'S';
    }
    return letters;
}

class WaveTest : public AlienTest {
protected:
    // The wave of one level as makeWave builds it on an empty screen.
    void build(int level)
    {
        core->level = level;
        core->messageList->Clear();
        core->alienList->Clear();
        core->special.reset();
        // Preset so that a wave which leaves maxBeams alone reads 99, the table's marker.
        core->maxBeams = 99;
        // Cleared so the special-stage log line can be searched for after the build.
        testbackend::ClearDebugLog();
        core->makeWave();
    }

    std::vector<std::string> texts()
    {
        std::vector<std::string> all;
        // Row -99 marks the picture message, listed as <picture> in place of its text.
        for (const auto& m : *core->messageList) all.push_back(m->row == -99 ? "<picture>" : m->text);
        return all;
    }

    // The kinds of the enemy list in the order built, one letter per group.
    std::string builtGroups()
    {
        std::string letters;
        for (const auto& alien : *core->alienList) {
            const char kind = std::dynamic_pointer_cast<quopType>(alien)   ? 'Q'
                              : std::dynamic_pointer_cast<monkType>(alien) ? 'M'
                                                                           : 'S';
            // A letter is added only when the kind changes, so a run of aliens of one kind gives
            // one letter; anything that is neither quop nor monk counts as S.
            if (letters.empty() || letters.back() != kind) letters += kind;
        }
        return letters;
    }

    std::vector<std::shared_ptr<quopType>> quops()
    {
        std::vector<std::shared_ptr<quopType>> all;
        for (const auto& alien : *core->alienList) {
            if (auto q = std::dynamic_pointer_cast<quopType>(alien)) all.push_back(q);
        }
        return all;
    }
};

TEST_F(WaveTest, EachLevelBuildsItsGroupsInOrder)
{
    for (const Level& l : levels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        EXPECT_EQ(groupLetters(planWave(l.level)), l.groups);
        EXPECT_EQ(planWave(l.level).bSpecial, l.special);

        // A copy of the beam pointers, to tell afterwards whether the build replaced them.
        const auto beamsBefore = core->beam;
        build(l.level);
        EXPECT_EQ(builtGroups(), l.groups);

        std::vector<std::string> want;
        if (l.level == 1) want.push_back("<picture>");
        // A promotion comes on each level divisible by three, 0 included, and names the current
        // rank. The picture appears only on level 1, and Avoid only on levels 5 and 10.
        if (l.level % 3 == 0) want.push_back("Promotion to " + core->getRank());
        want.push_back("Level " + std::to_string(l.level));
        if (l.level == 5 || l.level == 10) want.push_back("Avoid");
        EXPECT_EQ(texts(), want);

        if (l.special) {
            ASSERT_TRUE(core->special);
            // Integer division: level 25 gives stage 5, level 45 gives stage 9.
            EXPECT_EQ(core->special->stage, l.level / 5);
            const auto& log = testbackend::DebugLog();
            EXPECT_NE(std::find(log.begin(), log.end(), "Special stage"), log.end());
        } else {
            EXPECT_FALSE(core->special);
        }

        int top = 0, left = 0, right = 0;
        for (const auto& q : quops()) {
            top += q->row == -1;
            left += q->row == 2;
            right += q->row == 1;
        }
        EXPECT_EQ(top, l.top);
        EXPECT_EQ(left, l.left);
        EXPECT_EQ(right, l.right);
        EXPECT_EQ(core->maxBeams, l.maxBeams);

        Crowd crowd{l.level, 0, 0};
        for (const Crowd& c : crowds) {
            if (c.level == l.level) crowd = c;
        }
        EXPECT_EQ(aliensOf<monkType>(*core).size(), static_cast<size_t>(crowd.monks));
        EXPECT_EQ(aliensOf<starType>(*core).size(), static_cast<size_t>(crowd.stars));

        // A level with any quops replaces every beam with a new object that starts dead. Any other
        // level leaves each beam pointer and its life as they were.
        const bool quopWave = l.top + l.left + l.right > 0;
        for (size_t i = 0; i < core->beam.size(); ++i) {
            ASSERT_TRUE(core->beam[i]);
            EXPECT_EQ(core->beam[i] != beamsBefore[i], quopWave) << "beam " << i;
            EXPECT_EQ(core->beam[i]->bLive, quopWave ? 0 : beamsBefore[i]->bLive);
        }
    }
}

TEST_F(WaveTest, MessagesTakeTheirRows)
{
    build(1);
    // One-player level 1 shows the picture at row -99, placed at y 330 (16 * 5 + 250), then the
    // level line at row 0.
    ASSERT_EQ(core->messageList->Count(), 2);
    auto m = core->messageList->begin();
    EXPECT_EQ((*m)->row, -99);
    EXPECT_TRUE((*m)->image) << "the key-help picture";
    EXPECT_EQ((*m)->y, 16 * 5 + 250);
    EXPECT_EQ((*++m)->row, 0);

    build(3);
    m = core->messageList->begin();
    // No kills yet, so the rank is Pacifist; the promotion takes row 1.
    EXPECT_EQ((*m)->text, "Promotion to Pacifist") << "no kills yet";
    EXPECT_EQ((*m)->row, 1);
    EXPECT_EQ((*++m)->row, 0);

    build(5);
    EXPECT_EQ(core->messageList->Count(), 2);
    // At level 5 the second message, Avoid, takes row -2.
    EXPECT_EQ((*std::next(core->messageList->begin()))->row, -2);
}

TEST_F(WaveTest, QuopsStartAroundTheWindowAndSpeedUpToACap)
{
    build(2);  // 4 top, 3 left, 2 right
    const auto q = quops();
    ASSERT_EQ(q.size(), 9u);
    const int w = q[0]->width;
    const int h = q[0]->height;
    struct Place {
        double x, y;
        int direction;
    };
    // Quops in a group sit 50 pixels apart. Top ones sit one height above the window, left ones
    // start one width past the left edge and further left, and the two side groups start at fixed
    // heights.
    const Place want[] = {
        {10.0, -h * 1.0, -1},   {60.0, -h * 1.0, -1}, {110.0, -h * 1.0, -1},
        {160.0, -h * 1.0, -1},  {-w * 1.0, 100.0, 1}, {-w - 50.0, 100.0, 1},
        {-w - 100.0, 100.0, 1}, {350.0, 50.0, -1},    {400.0, 50.0, -1},
    };
    for (size_t i = 0; i < q.size(); ++i) {
        EXPECT_EQ(q[i]->x, want[i].x) << i;
        EXPECT_EQ(q[i]->y, want[i].y) << i;
        EXPECT_EQ(q[i]->direction, want[i].direction) << i;
        EXPECT_EQ(q[i]->bLive, 1) << i;
    }

    struct Speed {
        int level;
        double speed;
    };
    // The listed speeds rise by 0.01 a level, from 0.06 at level 1 to 0.12 at level 7; the
    // tolerance allows for rounding.
    for (const Speed s : {Speed{1, 0.06}, Speed{2, 0.07}, Speed{3, 0.08}, Speed{7, 0.12}}) {
        build(s.level);
        EXPECT_NEAR(quops()[0]->speed, s.speed, 1e-8) << s.level;
    }
    for (int level : {12, 21, 28}) {
        build(level);
        // At levels 12, 21 and 28 every quop has the capped speed, the double value of the float
        // 0.15, compared exactly.
        for (const auto& quop : quops()) EXPECT_EQ(quop->speed, 0.15000000223517418) << level;
    }
}

TEST_F(WaveTest, TheMinusCheatAtLevelOneBuildsLevelZero)
{
    core->cheatMode = 1;
    // One 16 ms frame holding minus with cheats on takes level 1 down to 0 and builds that level.
    gameHarness::runFramesHolding({KEY_MINUS}, 1, 16);
    EXPECT_EQ(core->level, 0);
    // Level 0 has 2 top, 2 left and 1 right quop.
    EXPECT_EQ(quops().size(), 5u);
    EXPECT_EQ(core->maxBeams, 0);
    const auto all = texts();
    EXPECT_NE(std::find(all.begin(), all.end(), "Promotion to " + core->getRank()), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "Level 0"), all.end());
}

class TwoPlayerWaveTest : public WaveTest {
protected:
    std::vector<std::string> args() const override { return {"-2p"}; }
};

TEST_F(TwoPlayerWaveTest, LevelOneNamesEachPlayersKeys)
{
    build(1);
    // In two-player mode, level 1 shows each player's keys instead of the picture, at rows -4 to
    // -1, then the level line at row 0.
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Player 1", "Use arrow keys", "Player 2", "Use W, A and D keys", "Level 1"}));
    std::vector<int> rows;
    for (const auto& m : *core->messageList) rows.push_back(m->row);
    EXPECT_EQ(rows, (std::vector<int>{-4, -3, -2, -1, 0}));
}

}  // namespace
